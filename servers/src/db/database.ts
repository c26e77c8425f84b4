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
  // 2: notes, comments, bookmarks, tags and app states of each user (an app state's id is derived from its
  // owner and tags, so one row holds each); reading statistics, user activities
  // and uploaded files.
  `
  CREATE TABLE annotations (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    author TEXT GENERATED ALWAYS AS (record ->> 'author') STORED,
    book TEXT GENERATED ALWAYS AS (record ->> 'book') STORED
  );
  CREATE TABLE comments (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    author TEXT GENERATED ALWAYS AS (record ->> 'authorId') STORED,
    subject TEXT GENERATED ALWAYS AS (record ->> 'subjectId') STORED
  );
  CREATE TABLE bookmarks (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    author TEXT GENERATED ALWAYS AS (record ->> 'authorId') STORED,
    book TEXT GENERATED ALWAYS AS (record ->> 'bookId') STORED
  );
  CREATE TABLE tags (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    owner TEXT GENERATED ALWAYS AS (record ->> 'owner') STORED
  );
  CREATE TABLE app_states (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    owner TEXT GENERATED ALWAYS AS (record ->> 'owner') STORED
  );
  CREATE TABLE read_statistics (
    id INTEGER PRIMARY KEY,
    user_id TEXT NOT NULL,
    book_id TEXT NOT NULL,
    page INTEGER NOT NULL,
    time_opened TEXT NOT NULL,
    time_closed TEXT NOT NULL
  );
  CREATE TABLE user_activities (
    id INTEGER PRIMARY KEY,
    user_id TEXT NOT NULL,
    record TEXT NOT NULL CHECK (json_valid(record))
  );
  CREATE TABLE uploads (
    id TEXT PRIMARY KEY,
    owner TEXT NOT NULL,
    file_name TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    file_extension TEXT NOT NULL,
    resource_type TEXT NOT NULL,
    bytes BLOB NOT NULL,
    created_ms INTEGER NOT NULL
  );
  CREATE INDEX annotations_updated ON annotations(updated_ms);
  CREATE INDEX annotations_book ON annotations(book);
  CREATE INDEX comments_updated ON comments(updated_ms);
  CREATE INDEX bookmarks_updated ON bookmarks(updated_ms);
  CREATE INDEX tags_updated ON tags(updated_ms);
  `,
  // 3: assessments, their groups, learners' attempts and the files of attempts. A file's bytes lie on disk
  // beside the database (AttemptFiles), read by ranges; better-sqlite3 would read a BLOB whole.
  `
  CREATE TABLE assessments (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    group_id TEXT GENERATED ALWAYS AS (record ->> 'assessmentGroupId') STORED,
    lifecycle TEXT GENERATED ALWAYS AS (record ->> 'lifecycleStatus') STORED
  );
  CREATE TABLE assessment_groups (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
  );
  CREATE TABLE attempts (
    id TEXT PRIMARY KEY,
    record TEXT NOT NULL CHECK (json_valid(record)),
    updated_ms INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    assessment_id TEXT GENERATED ALWAYS AS (record ->> 'assessmentId') STORED,
    student TEXT GENERATED ALWAYS AS (coalesce(record ->> 'studentUserId', record ->> 'userId')) STORED,
    created_ms INTEGER GENERATED ALWAYS AS (record ->> 'created') STORED
  );
  CREATE TABLE attempt_files (
    id TEXT PRIMARY KEY,
    owner TEXT NOT NULL,
    file_name TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    file_ext TEXT NOT NULL,
    file_size INTEGER NOT NULL,
    created_ms INTEGER NOT NULL
  );
  CREATE INDEX assessments_group ON assessments(group_id);
  CREATE INDEX attempts_of_student ON attempts(assessment_id, student, created_ms);
  `,
  // 4: notes' review states as the API spells them ("Pending", "Approved", "Rejected"); earlier runs stored
  // them in lower case.
  `
  UPDATE annotations
     SET record = json_set(record, '$.moderation.status',
                           upper(substr(record ->> '$.moderation.status', 1, 1)) || substr(record ->> '$.moderation.status', 2))
   WHERE record ->> '$.moderation.status' IN ('pending', 'approved', 'rejected');
  `,
  // 5: each user's notifications. What the bell shows lives in `record`; the columns are what the server
  // finds rows by and the marks it sets (milliseconds, null until set).
  `
  CREATE TABLE IF NOT EXISTS notifications (
    id TEXT PRIMARY KEY,
    recipient TEXT NOT NULL,
    kind TEXT NOT NULL,
    annotation_id TEXT,
    book_id TEXT,
    cloud_id TEXT,
    source_id TEXT,
    record TEXT NOT NULL CHECK (json_valid(record)),
    created_ms INTEGER NOT NULL,
    seen_ms INTEGER,
    read_ms INTEGER,
    resolved_ms INTEGER
  );
  CREATE INDEX IF NOT EXISTS notifications_of_recipient ON notifications(recipient, created_ms);
  CREATE INDEX IF NOT EXISTS notifications_of_annotation ON notifications(annotation_id);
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
