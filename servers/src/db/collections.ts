// A collection of wire records in one table of the database: every record has an `id`, and every write
// stamps `updated_ms` so delta reads can find what changed since a client's stamp.
import type { Db } from './database';

export interface WireRecord {
  id: string;
  [member: string]: unknown;
}

export class Collection<T extends WireRecord> {
  constructor(
    private readonly db: Db,
    readonly table: string,
  ) {
    if (!/^[a-z_]+$/.test(table)) throw new Error(`Not a collection table name: ${table}`);
  }

  put(record: T, updatedMs = Date.now()): T {
    this.db
      .prepare(
        `INSERT INTO ${this.table} (id, record, updated_ms, deleted) VALUES (?, json(?), ?, 0)
         ON CONFLICT(id) DO UPDATE SET record = excluded.record, updated_ms = excluded.updated_ms, deleted = 0`,
      )
      .run(record.id, JSON.stringify(record), updatedMs);
    return record;
  }

  get(id: string): T | undefined {
    const row = this.db.prepare(`SELECT record FROM ${this.table} WHERE id = ? AND deleted = 0`).get(id) as
      | { record: string }
      | undefined;
    return row ? (JSON.parse(row.record) as T) : undefined;
  }

  /** Every live record, or those a where-clause over the table's columns selects (with bound values). */
  all(where = '1', ...params: unknown[]): T[] {
    const rows = this.db
      .prepare(`SELECT record FROM ${this.table} WHERE deleted = 0 AND (${where}) ORDER BY updated_ms DESC`)
      .all(...params) as { record: string }[];
    return rows.map((row) => JSON.parse(row.record) as T);
  }

  /**
   * Records written after `sinceMs` that a where-clause selects, deleted ones included (with `deleted`
   * true), oldest change first.
   */
  changedSince(sinceMs: number, where = '1', ...params: unknown[]): T[] {
    const rows = this.db
      .prepare(`SELECT record, deleted FROM ${this.table} WHERE updated_ms > ? AND (${where}) ORDER BY updated_ms`)
      .all(sinceMs, ...params) as { record: string; deleted: number }[];
    return rows.map((row) => ({ ...(JSON.parse(row.record) as T), ...(row.deleted ? { deleted: true } : {}) }));
  }

  /** Marks a record deleted, so delta reads still report it. */
  remove(id: string, updatedMs = Date.now()): boolean {
    return this.db.prepare(`UPDATE ${this.table} SET deleted = 1, updated_ms = ? WHERE id = ? AND deleted = 0`).run(updatedMs, id)
      .changes > 0;
  }
}
