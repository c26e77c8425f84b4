// Where a notification leads: the reader at the note's page, the note and, for a comment, the comment.
import type { NotificationSource, NotificationTarget } from './records';

/** The reader's address for the target, or none when it names no cloud and book. */
export function targetLink(target: NotificationTarget | null | undefined, source?: NotificationSource | null): string | undefined {
  if (!target?.cloudId || !target.bookId) return undefined;
  const page = Math.max(1, typeof target.pageNumber === 'number' && Number.isFinite(target.pageNumber) ? Math.floor(target.pageNumber) : 1);
  let link = `/read/${encodeURIComponent(target.cloudId)}/${encodeURIComponent(target.bookId)}?p=${page}`;
  if (target.annotationId) {
    link += `&note=${encodeURIComponent(target.annotationId)}`;
    if (source?.collection === 'comments' && source.id) link += `&comment=${encodeURIComponent(source.id)}`;
  }
  return link;
}
