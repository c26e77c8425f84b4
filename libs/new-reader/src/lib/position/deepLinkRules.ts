// What a note link does once its note is there.
import type { DocumentControlActions } from '@lumenleaf/data';

export interface LinkedNote {
  id: string;
  bookType?: unknown;
  location?: { pageNumber?: number; range?: unknown; [member: string]: unknown } | string | null;
  pageID_num?: unknown;
}

export interface NoteLinkStep {
  /** The move to the note's place, if one is made. */
  request?: DocumentControlActions;
  /** Select the note, so its card opens. */
  select: boolean;
  /** The page whose comment strip opens on the note's thread. */
  threadPage?: number;
}

/** The note's page: `location.pageNumber`, else `pageID_num`, else 0. */
export function notePage(note: LinkedNote): number {
  const location = typeof note.location === 'object' && note.location !== null ? note.location : undefined;
  const page = Number(location?.pageNumber ?? note.pageID_num ?? 0);
  return Number.isFinite(page) ? page : 0;
}

/**
 * An EPUB highlight goes to its range and opens its card. Any other note goes to its page, except on
 * the visit that opened the book (the reader opens at `p` already); with a comment its page's comment
 * strip opens on its thread, without one its card opens.
 */
export function noteLinkStep(note: LinkedNote, comment: string | null, openingVisit: boolean): NoteLinkStep {
  const location = typeof note.location === 'object' && note.location !== null ? note.location : undefined;
  if (note.bookType === 'EPUB' && typeof location?.range === 'string' && location.range) {
    return { request: { type: 'changeLocation', payload: { location: location.range } }, select: true };
  }
  const page = notePage(note);
  const request: DocumentControlActions | undefined = page > 0 && !openingVisit ? { type: 'changeLocation', payload: { location: String(page) } } : undefined;
  if (comment && page > 0) return { request, select: false, threadPage: page };
  return { request, select: true };
}
