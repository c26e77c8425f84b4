// The files of assessments and attempts: a row of facts in `attempt_files` and the bytes in a folder
// beside the database file (a temporary folder for an in-memory database), so an answer can hand out a
// byte range without reading the file whole.
import { randomBytes } from 'node:crypto';
import { createWriteStream, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Readable } from 'node:stream';
import { pipeline } from 'node:stream/promises';
import type { ReadableStream as WebReadableStream } from 'node:stream/web';
import type { Db } from './database';

export interface AttemptFileRow {
  id: string;
  owner: string;
  file_name: string;
  mime_type: string;
  file_ext: string;
  file_size: number;
  created_ms: number;
}

export interface NewAttemptFile {
  owner: string;
  name: string;
  mimeType: string;
  extension: string;
}

// Ids are the API's ObjectIds, which also keeps every path inside the folder.
const FILE_ID = /^[0-9a-f]{24}$/;

export class AttemptFiles {
  private constructor(
    private readonly db: Db,
    readonly folder: string,
    private readonly temporary: boolean,
  ) {}

  static open(db: Db): AttemptFiles {
    if (db.memory) return new AttemptFiles(db, mkdtempSync(join(tmpdir(), 'lumenleaf-attempt-files-')), true);
    const folder = `${db.name}.files`;
    mkdirSync(folder, { recursive: true });
    return new AttemptFiles(db, folder, false);
  }

  pathOf(id: string): string | undefined {
    return FILE_ID.test(id) ? join(this.folder, id) : undefined;
  }

  private record(file: NewAttemptFile, id: string, size: number): AttemptFileRow {
    const row: AttemptFileRow = { id, owner: file.owner, file_name: file.name, mime_type: file.mimeType, file_ext: file.extension, file_size: size, created_ms: Date.now() };
    this.db
      .prepare('INSERT INTO attempt_files (id, owner, file_name, mime_type, file_ext, file_size, created_ms) VALUES (@id, @owner, @file_name, @mime_type, @file_ext, @file_size, @created_ms)')
      .run(row);
    return row;
  }

  /** Writes a file piece by piece, then records it; a failed write leaves neither. */
  async save(file: NewAttemptFile, bytes: Blob, id = randomBytes(12).toString('hex')): Promise<AttemptFileRow> {
    const path = this.pathOf(id)!;
    try {
      await pipeline(Readable.fromWeb(bytes.stream() as unknown as WebReadableStream<Uint8Array>), createWriteStream(path));
      return this.record(file, id, statSync(path).size);
    } catch (error) {
      rmSync(path, { force: true });
      throw error;
    }
  }

  /** For the demo data, written inside the seed's transaction. */
  saveBytes(file: NewAttemptFile, bytes: Uint8Array, id: string): AttemptFileRow {
    writeFileSync(this.pathOf(id)!, bytes);
    return this.record(file, id, bytes.length);
  }

  get(id: string): AttemptFileRow | undefined {
    return this.db.prepare('SELECT * FROM attempt_files WHERE id = ?').get(id) as AttemptFileRow | undefined;
  }

  /** The rows of the given ids that exist, by id. */
  many(ids: Iterable<string>): Map<string, AttemptFileRow> {
    const wanted = [...new Set(ids)];
    if (!wanted.length) return new Map();
    const rows = this.db.prepare('SELECT * FROM attempt_files WHERE id IN (SELECT value FROM json_each(?))').all(JSON.stringify(wanted)) as AttemptFileRow[];
    return new Map(rows.map((row) => [row.id, row]));
  }

  /** Empties the folder; the rows go with the other tables of a reset. */
  clearFolder(): void {
    for (const name of readdirSync(this.folder)) rmSync(join(this.folder, name), { recursive: true, force: true });
  }

  close(): void {
    if (this.temporary) rmSync(this.folder, { recursive: true, force: true });
  }
}
