// The offline database `lumenleaf.sqlite`, reached through the shell's SQL bridge: a statement with
// positional bound values at a time. Every value goes in as a bound parameter; the only names that
// reach statement text are table names, which pass `checkTableName` first.
import { Database } from '@lumenleaf/shell-bridge';

export const DATABASE = 'sqlite:lumenleaf.sqlite';

export type SqlValue = string | number | null;

/** What the cache and the queue use of a database: statements with bound values. */
export interface SqlDatabase {
  execute(query: string, values?: SqlValue[]): Promise<{ rowsAffected: number }>;
  select<Row>(query: string, values?: SqlValue[]): Promise<Row[]>;
  /** The first column of the first row as a text, carried as raw bytes; fails for no row or a null. */
  selectText(query: string, values?: SqlValue[]): Promise<string>;
}

let opened: Promise<SqlDatabase> | undefined;

/**
 * Opens the database once per page load; the bridge keeps the connection for later calls. The file
 * keeps a write-ahead log: each write is one appended, synced log entry instead of a rollback journal
 * written and synced beside the file, so the queue's one-row writes stay cheap and still durable.
 */
export function getDatabase(): Promise<SqlDatabase> {
  opened ??= Database.load(DATABASE)
    .then(async (database) => {
      await database.select('PRAGMA journal_mode = WAL');
      return database;
    })
    .catch((failure: unknown) => {
      opened = undefined;
      throw failure;
    });
  return opened;
}

const TABLE_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/;

/** A name that is to stand in statement text as a table's: letters, digits and "_" only. */
export function checkTableName(name: string): string {
  if (!TABLE_NAME.test(name)) throw new Error(`Not a table name: "${name}"`);
  return name;
}

/** The name checked and quoted for statement text. */
export function quotedTable(name: string): string {
  return `"${checkTableName(name)}"`;
}
