// Creating collection tables, once per name and page load. Each table comes with a companion view
// whose INSTEAD OF trigger replaces rows in one statement: the SQL bridge runs single statements,
// possibly on different pooled connections, so a save that must be all-or-nothing has to be one
// statement, and a trigger is how SQLite runs a delete and an insert as one.
import { getDatabase, quotedTable, type SqlDatabase } from './database';
import { enqueueWrite } from './writeQueue';

const knownTables = new Set<string>();
const creations = new Map<string, Promise<void>>();

/** The statement that replaces rows of a table: bound values scope, keep, rows (see the trigger). */
export function replaceRowsStatement(table: string): string {
  return `INSERT INTO ${quotedTable(`${table}__replace`)} (scope, keep, rows) VALUES (?, ?, ?)`;
}

/**
 * The rows of a save as the trigger takes them: one JSON list of [key, entity] pairs, each entity
 * written into the list as JSON, not as a text holding JSON. The list crosses the bridge as one
 * text, so every quote of the library is escaped once on the way, not twice.
 */
export function rowsParameter(rows: readonly (readonly [key: string, json: string])[]): string {
  return `[${rows.map(([key, json]) => `[${JSON.stringify(key)},${json}]`).join(',')}]`;
}

/** For jobs already running in the write queue: creates the table directly. */
export async function createTableInWriteJob(db: SqlDatabase, table: string): Promise<void> {
  if (knownTables.has(table)) return;
  const rows = quotedTable(table);
  const view = quotedTable(`${table}__replace`);
  await db.execute(`CREATE TABLE IF NOT EXISTS ${rows} (id TEXT PRIMARY KEY, data TEXT)`);
  await db.execute(`CREATE VIEW IF NOT EXISTS ${view} AS SELECT NULL AS scope, NULL AS keep, NULL AS rows`);
  // Earlier versions took each entity as a text inside the list.
  await db.execute(`DROP TRIGGER IF EXISTS ${quotedTable(`${table}__replace_rows`)}`);
  // scope: JSON list of the keys to remove, or null for every row; keep: JSON list of keys that stay
  // whatever the scope says; rows: JSON list of [key, entity] pairs written afterwards, in order.
  // `->` gives an entity back as the JSON text it was written as.
  await db.execute(
    `CREATE TRIGGER IF NOT EXISTS ${quotedTable(`${table}__replace_pairs`)} INSTEAD OF INSERT ON ${view} BEGIN ` +
      `DELETE FROM ${rows} WHERE (NEW.scope IS NULL OR id IN (SELECT value FROM json_each(NEW.scope))) ` +
      `AND id NOT IN (SELECT value FROM json_each(coalesce(NEW.keep, '[]'))); ` +
      `INSERT OR REPLACE INTO ${rows} (id, data) ` +
      `SELECT value ->> '$[0]', value -> '$[1]' FROM json_each(NEW.rows) ORDER BY key; ` +
      `END`,
  );
  knownTables.add(table);
}

export function ensureTableExists(table: string): Promise<void> {
  if (knownTables.has(table)) return Promise.resolve();
  let creation = creations.get(table);
  if (!creation) {
    creation = enqueueWrite(async () => createTableInWriteJob(await getDatabase(), table)).finally(() =>
      creations.delete(table),
    );
    creations.set(table, creation);
  }
  return creation;
}
