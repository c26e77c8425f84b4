// The page client of the shell's SQL bridge. The shell keeps one connection and one worker thread
// per database, so statements run in the order they are sent and a transaction begun by one call
// holds for the next; foreign keys are on. Statements that would reach another file (ATTACH,
// DETACH, VACUUM INTO, loading an extension) are refused with the database's "not authorized" text.
//
// Commands, as the shell answers them:
//   plugin:sql|load    {db}                  -> db             (e.g. "sqlite:lumenleaf.sqlite")
//   plugin:sql|execute {db, query, values}   -> [rowsAffected, lastInsertId]
//   plugin:sql|select  {db, query, values}   -> rows, objects keyed by column name
//   plugin:sql|select_text {db, query, values} -> the first column of the first row: its text's UTF-8
//                                            bytes, raw; "the statement gave no text" for no row or null
//   plugin:sql|close   {db?}                 -> true
// `values` bind in order to "?" or by number to "$1"/"?1"; objects and arrays go in as JSON text.
// Failures reject with "error returned from database: (code: N) <SQLite's message>", or
// "database <db> not loaded" before `load`.
import { invoke } from './index';

export type SqlValue = string | number | boolean | null | object;

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

const utf8 = new TextDecoder();

export class Database {
  private constructor(readonly db: string) {}

  /** Opens (creating when missing) a database in the application-data folder: "sqlite:<file name>". */
  static async load(db: string): Promise<Database> {
    return new Database(await invoke<string>('plugin:sql|load', { db }));
  }

  async execute(query: string, values: SqlValue[] = []): Promise<ExecuteResult> {
    const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', { db: this.db, query, values });
    return { rowsAffected, lastInsertId };
  }

  select<Row = Record<string, unknown>>(query: string, values: SqlValue[] = []): Promise<Row[]> {
    return invoke<Row[]>('plugin:sql|select', { db: this.db, query, values });
  }

  /**
   * The first column of the first row as a text, for one long text such as a whole collection as one JSON
   * list: it crosses as raw bytes, never escaped into a JSON string to be read again.
   */
  async selectText(query: string, values: SqlValue[] = []): Promise<string> {
    return utf8.decode(await invoke<ArrayBuffer>('plugin:sql|select_text', { db: this.db, query, values }));
  }

  close(): Promise<boolean> {
    return invoke<boolean>('plugin:sql|close', { db: this.db });
  }
}
