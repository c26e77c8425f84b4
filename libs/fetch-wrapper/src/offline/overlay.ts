// What a save of a good load must leave alone: the rows that still have changes waiting in the queue.
// The server's answer does not hold those changes yet, so its rows for them are older than the copy.
import { isPlainObject } from '../online/mutations';
import { createPendingChangesTableInWriteJob } from '../queue/pendingChanges';
import { appStateKey } from './appStateKeys';
import { quotedTable, type SqlDatabase } from './database';
import { collectionOfEntityType } from './tableNames';

export interface PendingOverlay {
  /** Keys of stored rows that stay as they are. */
  keep: Set<string>;
  /** Whether an entity of the answer is left out, because the stored copy (or its absence) wins. */
  skips(key: string, entity: unknown): boolean;
}

interface PendingRow {
  entityType: string | null;
  entityId: string | null;
  body: string | null;
}

function appStateItems(body: string | null): unknown[] {
  try {
    const parsed = body === null ? null : (JSON.parse(body) as unknown);
    return Array.isArray(parsed) ? parsed : isPlainObject(parsed) ? [parsed] : [];
  } catch {
    return [];
  }
}

/** Inside a write job, so no change can be queued between reading the queue and writing the rows. */
export async function pendingOverlay(
  db: SqlDatabase,
  collection: string,
  table: string,
  userId: string | null,
): Promise<PendingOverlay> {
  await createPendingChangesTableInWriteJob(db);
  const pending = await db.select<PendingRow>(
    "SELECT entityType, entityId, body FROM pending_changes WHERE status = 'pending' AND userId IS ?",
    [userId],
  );
  if (collection === 'appStates') {
    const keys = new Set(
      pending.filter((row) => row.entityType === 'app_state').flatMap((row) => appStateItems(row.body).map(appStateKey)),
    );
    if (keys.size === 0) return { keep: new Set(), skips: () => false };
    const stored = await db.select<{ id: string; data: string }>(`SELECT id, data FROM ${quotedTable(table)}`);
    const keep = new Set<string>();
    for (const row of stored) {
      try {
        if (keys.has(appStateKey(JSON.parse(row.data)))) keep.add(row.id);
      } catch {
        // A row that does not parse is no app state anyone can read.
      }
    }
    return { keep, skips: (key, entity) => keep.has(key) || keys.has(appStateKey(entity)) };
  }
  const keep = new Set(
    pending
      .filter((row) => row.entityType !== null && row.entityId !== null && collectionOfEntityType(row.entityType) === collection)
      .map((row) => row.entityId!),
  );
  return { keep, skips: (key) => keep.has(key) };
}
