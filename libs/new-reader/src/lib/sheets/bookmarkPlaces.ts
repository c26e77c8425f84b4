// Where a bookmark leads and how it is named, for both kinds of book.
import type { Bookmark } from '@lumenleaf/data';

/**
 * A bookmark's place as a navigation request takes it. Bookmarks made earlier without a selection in an
 * EPUB hold the index, from 0, of their page instead of a CFI; a request of digits means a page number
 * from 1 there, so such a bookmark leads to the next number.
 */
export function bookmarkTarget(location: string, documentType: string): string {
  if (documentType === 'EPUB' && /^\d+$/.test(location)) return String(Number(location) + 1);
  return location;
}

/** The bookmark's label: the stored one (an EPUB's page), else its location (a PDF's page number). */
export function bookmarkLabel(bookmark: Pick<Bookmark, 'id' | 'location'>, labels: Readonly<Record<string, string>>): string {
  return labels[bookmark.id] ?? bookmark.location;
}

const leadingNumber = (label: string) => {
  const match = /^\s*(\d+)/.exec(label);
  return match ? Number(match[1]) : Number.POSITIVE_INFINITY;
};

/** Ascending by the number their labels start with; labels without one last, in the order given. */
export function sortBookmarks<T extends Pick<Bookmark, 'id' | 'location'>>(bookmarks: readonly T[], labels: Readonly<Record<string, string>>): T[] {
  return bookmarks
    .map((bookmark, index) => ({ bookmark, index, key: leadingNumber(bookmarkLabel(bookmark, labels)) }))
    .sort((a, b) => a.key - b.key || a.index - b.index)
    .map(({ bookmark }) => bookmark);
}
