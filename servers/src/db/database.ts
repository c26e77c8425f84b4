// The REST stand-in's state: one SQLite database (a file for `make run`, in memory for tests), its
// schema brought up to date by the ordered migrations below. Later endpoints add a migration at the end
// of the list; never edit one that has shipped.
import Database from 'better-sqlite3';
import { mkdirSync } from 'node:fs';
import { dirname } from 'node:path';

export type Db = Database.Database;

const migrations: readonly string[] = [
  // 1: the school and the library collections. Each row keeps the record exactly as the API sends it in
  // `record`; the columns used to find rows are derived from it, so the two can never disagree.
  `
  CREATE TABLE institutions (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    name TEXT GENERATED ALWAYS AS (record ->> 'name') VIRTUAL
  );
  CREATE TABLE users (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    email TEXT GENERATED ALWAYS AS (lower(record ->> 'email')) STORED UNIQUE,
    role TEXT GENERATED ALWAYS AS (record ->> 'role') STORED,
    institution TEXT GENERATED ALWAYS AS (record ->> 'institution') STORED REFERENCES institutions(id)
  );
  CREATE TABLE books (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    owner TEXT GENERATED ALWAYS AS (record ->> 'owner') STORED
  );
  CREATE TABLE clouds (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    institution TEXT GENERATED ALWAYS AS (record ->> 'institution') STORED REFERENCES institutions(id)
  );
  CREATE INDEX users_updated ON users(updated_ms);
  CREATE INDEX books_updated ON books(updated_ms);
  CREATE INDEX clouds_updated ON clouds(updated_ms);
  `,
];

export function migrate(db: Db): void {
  const current = db.pragma('user_version', { simple: true }) as number;
  for (let version = current; version < migrations.length; version++) {
    db.transaction(() => {
      db.exec(migrations[version]!);
      db.pragma(`user_version = ${version + 1}`);
    })();
  }
}

/** Opens (creating when missing) and migrates the database; ":memory:" for a private one. */
export function openDatabase(path: string): Db {
  if (path !== ':memory:') mkdirSync(dirname(path), { recursive: true });
  const db = new Database(path);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  migrate(db);
  return db;
}
