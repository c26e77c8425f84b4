// The shell's SQL bridge, on real SQLite in a folder of our choosing, for tests that run the page
// outside the shell. It speaks the bridge's commands with their arguments and answers:
//   load {db}                  → the connection string; opens "sqlite:<file>" inside the folder
//   execute {db, query, values} → [rowsAffected, lastInsertId]
//   select {db, query, values}  → rows as objects keyed by column name
//   select_text {db, query, values} → the first column of the first row as a text (the shell answers
//                                its UTF-8 bytes; the doubles hand it to the page that way, `asShellAnswer`)
//   close {db?}                → true (every connection when no db is named)
// As in the shell, one connection per database, foreign keys on, failures as plain texts; unlike the
// shell's, it takes one statement per call.
import Database from 'better-sqlite3';
import { join } from 'node:path';

type Connection = InstanceType<typeof Database>;
type Bindable = string | number | bigint | Buffer | null;

const CONNECTION = /^sqlite:([A-Za-z0-9_.-]+)$/;

function bindable(value: unknown): Bindable {
  if (value === null || value === undefined) return null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'string' || typeof value === 'number') return value;
  return JSON.stringify(value);
}

export class SqlBridge {
  private readonly connections = new Map<string, Connection>();

  constructor(private readonly folder: string) {}

  load(db: string): string {
    this.connection(db, true);
    return db;
  }

  execute(db: string, query: string, values: unknown[] = []): [number, number] {
    const statement = this.connection(db).prepare(query);
    const bound = values.map(bindable);
    if (statement.reader) {
      statement.all(...bound);
      return [0, 0];
    }
    const { changes, lastInsertRowid } = statement.run(...bound);
    return [changes, Number(lastInsertRowid)];
  }

  select(db: string, query: string, values: unknown[] = []): Record<string, unknown>[] {
    const statement = this.connection(db).prepare(query);
    const bound = values.map(bindable);
    if (!statement.reader) {
      statement.run(...bound);
      return [];
    }
    return statement.all(...bound) as Record<string, unknown>[];
  }

  /** The first column of the first row as a text; the page's double hands it on as the shell does, as UTF-8 bytes. */
  selectText(db: string, query: string, values: unknown[] = []): string {
    const [row] = this.select(db, query, values);
    const first = row ? Object.values(row)[0] : null;
    if (first === null || first === undefined) throw new Error('the statement gave no text');
    return String(first);
  }

  close(db?: string): boolean {
    for (const [name, connection] of this.connections) {
      if (db !== undefined && name !== db) continue;
      connection.close();
      this.connections.delete(name);
    }
    return true;
  }

  /** Runs one command as the shell's bridge would take it from the page. */
  command(name: string, args: Record<string, unknown>): unknown {
    const db = args.db as string;
    const values = Array.isArray(args.values) ? args.values : [];
    switch (name) {
      case 'load':
        return this.load(db);
      case 'execute':
        return this.execute(db, String(args.query), values);
      case 'select':
        return this.select(db, String(args.query), values);
      case 'select_text':
        return this.selectText(db, String(args.query), values);
      case 'close':
        return this.close(typeof args.db === 'string' ? args.db : undefined);
      default:
        throw new Error(`Unknown SQL bridge command: ${name}`);
    }
  }

  private connection(db: string, open = false): Connection {
    const existing = this.connections.get(db);
    if (existing) return existing;
    if (!open) throw new Error(`database ${db} not loaded`);
    const file = CONNECTION.exec(db)?.[1];
    if (!file || file.includes('..')) throw new Error(`Not a database connection string: ${db}`);
    const connection = new Database(join(this.folder, file));
    connection.pragma('journal_mode = WAL');
    connection.pragma('synchronous = NORMAL');
    connection.pragma('foreign_keys = ON');
    this.connections.set(db, connection);
    return connection;
  }
}

/** A failure as the page receives it from the shell: a plain text. */
export function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export const SQL_COMMANDS = ['load', 'execute', 'select', 'select_text', 'close'] as const;

/** The bridge's commands as answers of the shell double, for tests that run the page in this process. */
export function sqlBridgeAnswers(bridge: SqlBridge): Record<string, (args: unknown) => unknown> {
  return Object.fromEntries(
    SQL_COMMANDS.map((command) => [
      `plugin:sql|${command}`,
      (args: unknown) => {
        try {
          return asShellAnswer(command, bridge.command(command, (args ?? {}) as Record<string, unknown>));
        } catch (error) {
          throw failureText(error);
        }
      },
    ]),
  );
}

/** A command's result as the shell hands it to the page: select_text's text as raw UTF-8 bytes. */
export function asShellAnswer(command: string, result: unknown): unknown {
  if (command !== 'select_text') return result;
  const bytes = new TextEncoder().encode(String(result));
  return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
}
