// The offline change queue: the table `pending_changes` in the offline database and its rows.
import { getDatabase, type SqlDatabase, type SqlValue } from '../offline/database';
import { sha256Hex } from '../offline/rowKeys';
import { enqueueWrite } from '../offline/writeQueue';
import type { MutationAction } from '../online/mutations';

export type PendingChangeAction = MutationAction;
export type PendingChangeStatus = 'pending' | 'synced' | 'failed';

export interface PendingChange {
  id: string;
  userId: string | null;
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | null;
  entityType: string | null;
  entityId: string | null;
  action: PendingChangeAction;
  status: PendingChangeStatus;
  createdAt: number;
  attempts: number;
  lastError: string | null;
  nextAttemptAt: number;
  /** When the user was told that this refused change was not saved; null until then. */
  reportedAt: number | null;
}

interface PendingChangeRow extends Omit<PendingChange, 'headers' | 'nextAttemptAt'> {
  headers: string | null;
  nextAttemptAt: number | null;
}

const CREATE_TABLE = `CREATE TABLE IF NOT EXISTS pending_changes (
  id TEXT PRIMARY KEY,
  userId TEXT,
  url TEXT NOT NULL,
  method TEXT NOT NULL,
  headers TEXT,
  body TEXT,
  entityType TEXT,
  entityId TEXT,
  action TEXT NOT NULL,
  status TEXT NOT NULL,
  createdAt INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  lastError TEXT,
  nextAttemptAt INTEGER NOT NULL DEFAULT 0,
  reportedAt INTEGER
)`;

// Columns later versions added: rows queued by an older version stay and read with the default.
const ADDED_COLUMNS = [
  ['nextAttemptAt', 'ALTER TABLE pending_changes ADD COLUMN nextAttemptAt INTEGER NOT NULL DEFAULT 0'],
  ['reportedAt', 'ALTER TABLE pending_changes ADD COLUMN reportedAt INTEGER'],
] as const;

/**
 * Every pending row that mentions the temporary id names the server's id instead: in the URL its
 * URI-component form, in the body and as the entity id as it is. The three are SQL expressions:
 * bound parameters, or a trigger's values.
 */
function swapIdStatement(temporary: string, inUrl: string, server: string): string {
  return `UPDATE pending_changes SET
     url = replace(url, ${temporary}, ${inUrl}),
     body = replace(body, ${temporary}, ${server}),
     entityId = CASE WHEN entityId = ${temporary} THEN ${server} ELSE entityId END
   WHERE status = 'pending' AND (instr(url, ${temporary}) > 0 OR instr(body, ${temporary}) > 0 OR entityId = ${temporary})`;
}

let tableReady = false;
let creation: Promise<void> | undefined;

/** For jobs already running in the write queue. */
export async function createPendingChangesTableInWriteJob(db: SqlDatabase): Promise<void> {
  if (tableReady) return;
  await db.execute(CREATE_TABLE);
  const [schema] = await db.select<{ sql: string }>(
    "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'pending_changes'",
  );
  for (const [column, statement] of ADDED_COLUMNS) {
    if (!schema?.sql.includes(column)) await db.execute(statement);
  }
  await db.execute(
    'CREATE INDEX IF NOT EXISTS idx_pending_changes_status_createdAt ON pending_changes (status, createdAt)',
  );
  await db.execute('CREATE INDEX IF NOT EXISTS idx_pending_changes_userId ON pending_changes (userId)');
  // An accepted creation leaves the queue and hands its server id to the later changes in one
  // statement: a page closed in between would otherwise leave them naming a record that no longer
  // waits to be created, and the server would refuse them.
  await db.execute('CREATE VIEW IF NOT EXISTS pending_changes__adopt AS SELECT NULL AS id, NULL AS temporaryId, NULL AS serverId, NULL AS inUrl');
  await db.execute(
    `CREATE TRIGGER IF NOT EXISTS pending_changes__adopt_id INSTEAD OF INSERT ON pending_changes__adopt BEGIN
       DELETE FROM pending_changes WHERE id = NEW.id;
       ${swapIdStatement('NEW.temporaryId', 'NEW.inUrl', 'NEW.serverId')};
     END`,
  );
  tableReady = true;
}

export function ensurePendingChangesTableExists(): Promise<void> {
  if (tableReady) return Promise.resolve();
  creation ??= enqueueWrite(async () => createPendingChangesTableInWriteJob(await getDatabase())).finally(() => {
    creation = undefined;
  });
  return creation;
}

/** One job of the write queue, once the table exists. */
async function writeJob<T>(job: (db: SqlDatabase) => Promise<T>): Promise<T> {
  await ensurePendingChangesTableExists();
  return enqueueWrite(async () => job(await getDatabase()));
}

/** The same change queued twice is one row: its id is the digest of what it sends and for whom. */
export function stablePendingId(change: {
  url: string;
  method: string;
  body?: string | null;
  entityType?: string | null;
  entityId?: string | null;
  action: PendingChangeAction;
  userId?: string | null;
}): Promise<string> {
  const orNull = (value: string | null | undefined) => (value ? value : null);
  return sha256Hex(
    JSON.stringify({
      url: change.url,
      method: change.method,
      body: orNull(change.body),
      entityType: orNull(change.entityType),
      entityId: orNull(change.entityId),
      action: change.action,
      userId: orNull(change.userId),
    }),
  );
}

function fromRow(row: PendingChangeRow): PendingChange {
  let headers: Record<string, string> = {};
  if (row.headers) {
    try {
      headers = JSON.parse(row.headers) as Record<string, string>;
    } catch {
      headers = {};
    }
  }
  return { ...row, headers, nextAttemptAt: row.nextAttemptAt ?? 0, reportedAt: row.reportedAt ?? null };
}

/** Queues a change (or queues it anew: it moves to the end, with its counters and backoff reset). */
export async function enqueuePendingChange(
  userId: string | null,
  url: string,
  method: string,
  headers: Record<string, string>,
  body: string | null,
  entityType: string | null,
  entityId: string | null,
  action: PendingChangeAction,
): Promise<PendingChange> {
  const id = await stablePendingId({ url, method, body, entityType, entityId, action, userId });
  const withoutAuthorization = Object.fromEntries(
    Object.entries(headers).filter(([name]) => name.toLowerCase() !== 'authorization'),
  );
  return writeJob(async (db) => {
    const change: PendingChange = {
      id,
      userId,
      url,
      method,
      headers: withoutAuthorization,
      body,
      entityType,
      entityId,
      action,
      status: 'pending',
      createdAt: Date.now(),
      attempts: 0,
      lastError: null,
      nextAttemptAt: 0,
      reportedAt: null,
    };
    await db.execute(
      `INSERT OR REPLACE INTO pending_changes
        (id, userId, url, method, headers, body, entityType, entityId, action, status, createdAt, attempts, lastError, nextAttemptAt, reportedAt)
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?, 0, NULL, 0, NULL)`,
      [
        id,
        userId,
        url,
        method,
        Object.keys(headers).length > 0 ? JSON.stringify(withoutAuthorization) : null,
        body,
        entityType,
        entityId,
        action,
        change.createdAt,
      ],
    );
    return change;
  });
}

/**
 * Rows oldest first. The user filter: absent for everyone, null for rows queued without a user.
 * Rows queued in the same millisecond keep their order: a re-queued row is inserted anew, so its
 * rowid is the newest.
 */
export async function listPendingChanges(
  userId?: string | null,
  status?: PendingChangeStatus,
  limit?: number,
): Promise<PendingChange[]> {
  await ensurePendingChangesTableExists();
  const where: string[] = [];
  const values: SqlValue[] = [];
  if (status !== undefined) {
    where.push('status = ?');
    values.push(status);
  }
  if (userId === null) where.push('userId IS NULL');
  else if (userId !== undefined) {
    where.push('userId = ?');
    values.push(userId);
  }
  if (limit !== undefined) values.push(limit);
  const db = await getDatabase();
  const rows = await db.select<PendingChangeRow>(
    `SELECT * FROM pending_changes${where.length ? ` WHERE ${where.join(' AND ')}` : ''} ORDER BY createdAt, rowid${
      limit !== undefined ? ' LIMIT ?' : ''
    }`,
    values,
  );
  return rows.map(fromRow);
}

/** A synced change is removed: nothing reads it again, and the queue must not grow without end. */
export function markPendingChangeSynced(id: string): Promise<void> {
  return writeJob(async (db) => {
    await db.execute('DELETE FROM pending_changes WHERE id = ?', [id]);
  });
}

export function markPendingChangeFailed(id: string, error: string, countAttempt = true): Promise<void> {
  return writeJob(async (db) => {
    await db.execute(
      "UPDATE pending_changes SET status = 'failed', lastError = ?, attempts = attempts + ? WHERE id = ?",
      [error, countAttempt ? 1 : 0, id],
    );
  });
}

export function recordPendingChangeError(id: string, error: string): Promise<void> {
  return writeJob(async (db) => {
    await db.execute('UPDATE pending_changes SET lastError = ? WHERE id = ?', [error, id]);
  });
}

export function markPendingChangeBackoff(id: string, error: string, nextAttemptAt: number): Promise<void> {
  return writeJob(async (db) => {
    await db.execute(
      'UPDATE pending_changes SET lastError = ?, attempts = attempts + 1, nextAttemptAt = ? WHERE id = ?',
      [error, nextAttemptAt, id],
    );
  });
}

/** Every pending row that mentions the temporary id now names the server's id. */
export function replaceIdInPendingChanges(temporaryId: string, serverId: string): Promise<void> {
  return writeJob(async (db) => {
    const inUrl = encodeURIComponent(serverId);
    await db.execute(swapIdStatement('?', '?', '?'), [
      temporaryId,
      inUrl,
      temporaryId,
      serverId,
      temporaryId,
      serverId,
      temporaryId,
      temporaryId,
      temporaryId,
    ]);
  });
}

/** An accepted creation leaves the queue, and the later changes name its server id, at once. */
export function markPendingCreationSynced(id: string, temporaryId: string, serverId: string): Promise<void> {
  return writeJob(async (db) => {
    await db.execute('INSERT INTO pending_changes__adopt (id, temporaryId, serverId, inUrl) VALUES (?, ?, ?, ?)', [
      id,
      temporaryId,
      serverId,
      encodeURIComponent(serverId),
    ]);
  });
}

/** Refused changes the user has not been told of yet, oldest first. */
export async function listUnreportedFailures(): Promise<PendingChange[]> {
  const failed = await listPendingChanges(undefined, 'failed');
  return failed.filter((change) => change.reportedAt === null);
}

export function markPendingChangesReported(ids: readonly string[], at = Date.now()): Promise<void> {
  return writeJob(async (db) => {
    await db.execute(
      'UPDATE pending_changes SET reportedAt = ? WHERE id IN (SELECT value FROM json_each(?))',
      [at, JSON.stringify(ids)],
    );
  });
}
