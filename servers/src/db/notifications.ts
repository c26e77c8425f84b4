// Each user's notifications in the database: written by the note routes as notes and comments change,
// read and marked by their recipient only. A notification is active until it is read or resolved.
import type { Db } from './database';

export type NotificationKind = 'NoteToReview' | 'PostReply' | 'NoteComment' | 'CloudComment' | 'NoteShared' | 'NoteSentBack';

export interface NotificationTarget {
  cloudId: string | null;
  bookId: string | null;
  bookTitle: string | null;
  pageNumber: number | null;
  annotationId: string | null;
  noteAuthorName: string | null;
}

export interface NotificationSummary {
  title: string | null;
  text: string | null;
  quote: string | null;
  color: string | null;
}

/** What a route hands over to make one notification. */
export interface NewNotification {
  recipient: string;
  kind: NotificationKind;
  source: { collection: 'annotations' | 'comments'; id: string } | null;
  actor: { id: string; name: string } | null;
  target: NotificationTarget;
  summary: NotificationSummary;
  groupKey: string;
}

/** A notification as the API sends it. */
export interface NotificationRecord extends Omit<NewNotification, 'recipient'> {
  id: string;
  createdAt: string;
  seenAt: string | null;
  readAt: string | null;
  resolvedAt: string | null;
}

interface Row {
  id: string;
  record: string;
  created_ms: number;
  seen_ms: number | null;
  read_ms: number | null;
  resolved_ms: number | null;
}

const WEEK_MS = 7 * 24 * 60 * 60 * 1000;
const iso = (ms: number | null) => (ms === null ? null : new Date(ms).toISOString());

export class NotificationStore {
  constructor(private readonly db: Db) {}

  add(notification: NewNotification, id: string, now = Date.now()): void {
    const { recipient, ...record } = notification;
    this.db
      .prepare(
        `INSERT INTO notifications (id, recipient, kind, annotation_id, book_id, cloud_id, source_id, record, created_ms)
         VALUES (?, ?, ?, ?, ?, ?, ?, json(?), ?)`,
      )
      .run(id, recipient, record.kind, record.target.annotationId, record.target.bookId, record.target.cloudId, record.source?.id ?? null, JSON.stringify(record), now);
  }

  /** Whether the recipient already has an active job for this note in this cloud. */
  hasActiveJob(recipient: string, annotationId: string, cloudId: string): boolean {
    return (
      this.db
        .prepare(
          `SELECT 1 FROM notifications WHERE recipient = ? AND kind = 'NoteToReview' AND annotation_id = ? AND cloud_id = ?
           AND read_ms IS NULL AND resolved_ms IS NULL`,
        )
        .get(recipient, annotationId, cloudId) !== undefined
    );
  }

  /** The unresolved notifications about a note, with their recipients. */
  unresolvedAbout(annotationId: string): { id: string; recipient: string; kind: NotificationKind; cloudId: string | null }[] {
    return this.db
      .prepare(`SELECT id, recipient, kind, cloud_id AS cloudId FROM notifications WHERE annotation_id = ? AND resolved_ms IS NULL`)
      .all(annotationId) as { id: string; recipient: string; kind: NotificationKind; cloudId: string | null }[];
  }

  /** Resolves notifications; `forget` also empties their quote and texts, for a note its recipient may no longer read. */
  resolve(ids: readonly string[], forget: boolean, now = Date.now()): void {
    const statement = forget
      ? this.db.prepare(
          `UPDATE notifications SET resolved_ms = coalesce(resolved_ms, ?),
           record = json_set(record, '$.summary.text', NULL, '$.summary.quote', NULL) WHERE id = ?`,
        )
      : this.db.prepare('UPDATE notifications SET resolved_ms = coalesce(resolved_ms, ?) WHERE id = ?');
    this.db.transaction(() => {
      for (const id of ids) {
        statement.run(now, id);
      }
    })();
  }

  resolveFromSource(sourceId: string, now = Date.now()): void {
    this.db.prepare('UPDATE notifications SET resolved_ms = ? WHERE source_id = ? AND resolved_ms IS NULL').run(now, sourceId);
  }

  /** The recipient's active notifications and those read or resolved within the last week, newest first. */
  feedOf(recipient: string, now = Date.now()): NotificationRecord[] {
    const rows = this.db
      .prepare(
        `SELECT id, record, created_ms, seen_ms, read_ms, resolved_ms FROM notifications
         WHERE recipient = ? AND ((read_ms IS NULL AND resolved_ms IS NULL) OR max(coalesce(read_ms, 0), coalesce(resolved_ms, 0)) >= ?)
         ORDER BY created_ms DESC, rowid DESC`,
      )
      .all(recipient, now - WEEK_MS) as Row[];
    return rows.map((row) => ({
      ...(JSON.parse(row.record) as Omit<NewNotification, 'recipient'>),
      id: row.id,
      createdAt: new Date(row.created_ms).toISOString(),
      seenAt: iso(row.seen_ms),
      readAt: iso(row.read_ms),
      resolvedAt: iso(row.resolved_ms),
    }));
  }

  /** Marks the recipient's unseen notifications seen, of one book when a book id is given. */
  markSeen(recipient: string, bookId: string | undefined, now = Date.now()): number {
    const byBook = bookId === undefined ? '' : ' AND book_id = ?';
    return this.db
      .prepare(`UPDATE notifications SET seen_ms = ? WHERE recipient = ? AND seen_ms IS NULL${byBook}`)
      .run(now, recipient, ...(bookId === undefined ? [] : [bookId])).changes;
  }

  /** Marks the recipient's news about a note read; jobs stay until they are done. */
  markRead(recipient: string, annotationId: string, now = Date.now()): number {
    return this.db
      .prepare(
        `UPDATE notifications SET read_ms = ?, seen_ms = coalesce(seen_ms, ?) WHERE recipient = ? AND annotation_id = ?
         AND kind <> 'NoteToReview' AND read_ms IS NULL AND resolved_ms IS NULL`,
      )
      .run(now, now, recipient, annotationId).changes;
  }
}
