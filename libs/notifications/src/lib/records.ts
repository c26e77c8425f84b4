// The bell's records as the API sends them: notifications with their targets and summaries, the feed,
// and the shared notes a teacher reviews.
import type { ModerationStatus } from '@lumenleaf/data';

export type { ModerationStatus };

export type NotificationKind = 'NoteToReview' | 'PostReply' | 'NoteComment' | 'CloudComment' | 'NoteShared' | 'NoteSentBack';

export interface NotificationTarget {
  cloudId?: string | null;
  bookId?: string | null;
  bookTitle?: string | null;
  /** The PDF page to open. */
  pageNumber?: number | null;
  annotationId?: string | null;
  /** For "CloudComment": whose note it is; null when it is the user's own. */
  noteAuthorName?: string | null;
}

export interface NotificationSource {
  collection: string;
  id: string;
}

export interface Notification {
  id: string;
  /** A kind this page does not know yet is shown as "Something new". */
  kind: NotificationKind | (string & {});
  createdAt?: string;
  source?: NotificationSource | null;
  actor?: { id: string; name: string } | null;
  target?: NotificationTarget | null;
  summary?: { title?: string | null; text?: string | null; quote?: string | null; color?: string | null } | null;
  groupKey?: string | null;
  seenAt?: string | null;
  readAt?: string | null;
  resolvedAt?: string | null;
}

export interface NotificationFeed {
  items: Notification[];
  activeCount: number;
}

export interface NotificationReadTarget {
  annotationId: string;
}

/** A student's note shared with a cloud, as the review list sends it. */
export interface ClassNote {
  id: string;
  author: string;
  book?: string;
  color?: string;
  text?: string;
  selectedText?: string;
  location?: { pageNumber?: number };
  pageID_num?: number;
  visibleInClouds?: string[];
  moderation?: { status: ModerationStatus; note?: string };
  revision?: number;
}

/** Neither read nor resolved. */
export function isActiveNotification(item: Notification): boolean {
  return !item.readAt && !item.resolvedAt;
}

/** A note's page: its location's, else its page id's. */
export function classNotePage(note: ClassNote): number | undefined {
  const page = note.location?.pageNumber ?? note.pageID_num;
  return typeof page === 'number' && Number.isFinite(page) && page > 0 ? page : undefined;
}
