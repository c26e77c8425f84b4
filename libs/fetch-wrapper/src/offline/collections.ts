// The offline copy of the user's library: one table per collection and user, rows of (key, JSON).
import { lmfLogger } from '@lumenleaf/common/logger';
import { isPlainObject, temporaryId } from '../online/mutations';
import { finishBeforeClose } from '../transport/closeWork';
import { appStateKey } from './appStateKeys';
import { offlineBookFilter, rowsOfBooks } from './bookScope';
import { createTableInWriteJob, ensureTableExists, replaceRowsStatement, rowsParameter } from './collectionTables';
import { getDatabase, quotedTable, type SqlDatabase } from './database';
import { pendingOverlay } from './overlay';
import { rowKey } from './rowKeys';
import { buildUserTableName } from './tableNames';
import { enqueueWrite } from './writeQueue';

const backgroundSaves = new Set<Promise<unknown>>();

/** Resolves once every background save started so far, and any started meanwhile, has ended. */
export async function backgroundSavesSettled(): Promise<void> {
  while (backgroundSaves.size > 0) await Promise.allSettled([...backgroundSaves]);
}

export interface SaveScope {
  /** The answer holds only these books' rows (a load with `filterBookIds`). */
  bookIds?: readonly string[];
}

async function replaceRows(
  db: SqlDatabase,
  collection: string,
  table: string,
  entities: readonly unknown[],
  userId: string | null,
  scope: SaveScope,
): Promise<void> {
  await createTableInWriteJob(db, table);
  lmfLogger.log(`Saving collection to table: ${table} with ${entities.length} items`);
  const overlay = await pendingOverlay(db, collection, table, userId);
  const rows: [string, string][] = [];
  for (const entity of entities) {
    const json = JSON.stringify(entity);
    const key = await rowKey(entity, json);
    if (!overlay.skips(key, entity)) rows.push([key, json]);
  }
  const removed = scope.bookIds ? await rowsOfBooks(db, collection, table, userId, scope.bookIds) : null;
  await db.execute(replaceRowsStatement(table), [
    removed === null ? null : JSON.stringify(removed),
    JSON.stringify([...overlay.keep]),
    rowsParameter(rows),
  ]);
  lmfLogger.log(`Saved collection "${table}" successfully.`);
}

/**
 * Replaces the user's copy of a collection with a good answer, in one statement: a failure or a page
 * that closes part-way leaves the previous copy. Rows with changes still queued keep the local copy.
 * Appended to the write queue at the call, so saves land in call order.
 */
export function saveCollection(
  collection: string,
  entities: readonly unknown[],
  userId?: string | null,
  scope: SaveScope = {},
): Promise<void> {
  const user = userId ?? null;
  let table: string;
  try {
    table = buildUserTableName(collection, user);
  } catch (error) {
    return Promise.reject(error);
  }
  return enqueueWrite(async () => replaceRows(await getDatabase(), collection, table, entities, user, scope));
}

/** The save of a good answer that nobody waits for; a failure is logged and goes no further. */
export function saveCollectionInBackground(
  collection: string,
  entities: readonly unknown[],
  userId?: string | null,
  scope: SaveScope = {},
): void {
  const save = saveCollection(collection, entities, userId, scope).catch((error: unknown) => {
    lmfLogger.error(`Failed to save collection "${collection}" to cache:`, error);
  });
  backgroundSaves.add(finishBeforeClose(save));
  void save.finally(() => backgroundSaves.delete(save));
}

async function preparedTable(collection: string, userId?: string | null): Promise<string> {
  await backgroundSavesSettled();
  const table = buildUserTableName(collection, userId);
  await ensureTableExists(table);
  return table;
}

/** The SQL bridge's failure for a statement that gave no text. */
const NO_TEXT = 'the statement gave no text';

/**
 * The cached entities of the collection as one JSON list text, in the table's row order, checked by
 * the database: a row that does not parse fails the read. With book ids, only those books' rows of
 * the collections a load filters by book.
 */
export async function retrieveCollectionText(
  collection: string,
  userId?: string | null,
  bookIds?: readonly string[],
): Promise<string> {
  const table = await preparedTable(collection, userId);
  lmfLogger.debug(`Retrieving collection from table: ${table}`);
  const filter = await offlineBookFilter(collection, userId ?? null, bookIds);
  const db = await getDatabase();
  // One text for the whole table: it crosses the bridge once, as raw bytes rather than inside a JSON
  // string, and whoever needs the entities parses it once, instead of one bridge row and one parse
  // per entity. A list that is not JSON (a row that is not) comes back as null. The rows go in the
  // order of the table's scan, which is its row order: no sort of its own, which cost a third more.
  try {
    return await db.selectText(
      `SELECT CASE WHEN json_valid(list) THEN list END FROM (SELECT '[' || coalesce(group_concat(data, ','), '') || ']' AS list ` +
        `FROM ${quotedTable(table)}${filter ? ` WHERE ${filter.where}` : ''})`,
      filter?.values ?? [],
    );
  } catch (failure) {
    if (failure === NO_TEXT) throw new Error(`The offline copy in "${table}" holds a row that is not JSON`);
    throw failure;
  }
}

/** Every cached entity of the collection, in the table's row order; a row that does not parse fails the read. */
export async function retrieveCollection(collection: string, userId?: string | null): Promise<unknown[]> {
  return JSON.parse(await retrieveCollectionText(collection, userId)) as unknown[];
}

export async function upsertItem(collection: string, entity: unknown, userId?: string | null): Promise<void> {
  const table = await preparedTable(collection, userId);
  await enqueueWrite(async () => {
    const json = JSON.stringify(entity);
    const db = await getDatabase();
    await db.execute(`INSERT OR REPLACE INTO ${quotedTable(table)} (id, data) VALUES (?, ?)`, [await rowKey(entity, json), json]);
  });
}

/**
 * Writes the fields over the stored entity with that id (or stores them as a new one under it): for
 * changes whose body carries only the fields and names the record in the URL, as cloud updates do.
 */
export async function mergeItem(
  collection: string,
  id: string,
  fields: Record<string, unknown>,
  userId?: string | null,
): Promise<void> {
  const table = await preparedTable(collection, userId);
  await enqueueWrite(async () => {
    const db = await getDatabase();
    const [stored] = await db.select<{ data: string }>(`SELECT data FROM ${quotedTable(table)} WHERE id = ?`, [id]);
    const previous = stored ? (JSON.parse(stored.data) as unknown) : {};
    const merged = { ...(isPlainObject(previous) ? previous : {}), ...fields, id };
    await db.execute(`INSERT OR REPLACE INTO ${quotedTable(table)} (id, data) VALUES (?, ?)`, [id, JSON.stringify(merged)]);
  });
}

export async function deleteItem(collection: string, id: string, userId?: string | null): Promise<void> {
  const table = await preparedTable(collection, userId);
  await enqueueWrite(async () => {
    const db = await getDatabase();
    await db.execute(`DELETE FROM ${quotedTable(table)} WHERE id = ?`, [id]);
  });
}

/** Moves a cached entity to its server id; false when no row had the old id. */
export async function replaceEntityId(
  collection: string,
  oldId: string,
  newId: string,
  userId?: string | null,
): Promise<boolean> {
  const table = await preparedTable(collection, userId);
  return enqueueWrite(async () => {
    const db = await getDatabase();
    // One statement, so the entity is never missing under both ids.
    const { rowsAffected } = await db.execute(
      `UPDATE OR REPLACE ${quotedTable(table)} SET id = ?, data = json_set(data, '$.id', ?) WHERE id = ?`,
      [newId, newId, oldId],
    );
    return rowsAffected > 0;
  });
}

/**
 * Merges written app states into the cached ones, found by realm and book: a stored one keeps its id
 * and takes the item's members; a new one gets a temporary id.
 */
export async function upsertAppStateBatch(items: unknown, userId?: string | null): Promise<void> {
  await backgroundSavesSettled();
  if (!Array.isArray(items) || items.length === 0) return;
  const table = await preparedTable('appStates', userId);
  await enqueueWrite(async () => {
    const db = await getDatabase();
    const quoted = quotedTable(table);
    const stored = new Map<string, { id: string; data: Record<string, unknown> }>();
    for (const row of await db.select<{ id: string; data: string }>(`SELECT id, data FROM ${quoted}`)) {
      try {
        const data = JSON.parse(row.data) as Record<string, unknown>;
        stored.set(appStateKey(data), { id: row.id, data });
      } catch {
        // A row that does not parse cannot be matched.
      }
    }
    for (const item of items) {
      if (!isPlainObject(item)) continue;
      const match = stored.get(appStateKey(item));
      const row = match ? { ...match.data, ...item, id: match.id } : { ...item, id: temporaryId() };
      await db.execute(`INSERT OR REPLACE INTO ${quoted} (id, data) VALUES (?, ?)`, [row.id, JSON.stringify(row)]);
    }
  });
}
