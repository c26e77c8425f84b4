// EPUB pages: the engine's locations generated with 1,000 characters each, each page named by the CFI
// where it starts. Statistics, annotations and the pages stored with the book count them from 0.

/** The engine's CFI comparison: negative when a comes first, 0 when equal, positive after. */
export type CfiCompare = (a: string, b: string) => number;

/** What the page lookups need of the engine's open book. */
export interface EpubBookPages {
  locations: {
    /** The page starts, in book order; empty before they are generated or loaded. */
    _locations?: string[];
    epubcfi: { compare: CfiCompare };
  };
}

/**
 * The page (from 1) on which a CFI lies: the number of page starts at or before it, at least 1. Nothing
 * without page starts, for a text that is no CFI, or when the engine cannot compare.
 */
export function pageOfCfi(starts: readonly string[], cfi: string | null | undefined, compare: CfiCompare): number | undefined {
  if (!starts.length || !cfi || !cfi.includes('epubcfi(')) return undefined;
  try {
    let low = 0;
    let high = starts.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (compare(starts[middle]!, cfi) <= 0) low = middle + 1;
      else high = middle;
    }
    return Math.max(1, low);
  } catch {
    return undefined;
  }
}

export function epubPageOfCfi(book: EpubBookPages | null | undefined, cfi: string | null | undefined): number | undefined {
  if (!book) return undefined;
  const { locations } = book;
  return pageOfCfi(locations._locations ?? [], cfi, (a, b) => locations.epubcfi.compare(a, b));
}

/** The page index (from 0) of a CFI; 0 while the pages are not known. */
export function epubPageIndexOfCfi(book: EpubBookPages | null | undefined, cfi: string | null | undefined): number {
  const page = epubPageOfCfi(book, cfi);
  return page === undefined ? 0 : page - 1;
}

/**
 * The page starts of the stored pages (the engine's saved form: a JSON list of CFIs), or nothing when
 * the text is not that. Stored pages come from the server, written by any client; a book whose stored
 * pages cannot be read gets its pages made again rather than never opening.
 */
export function readStoredPages(text: string | null | undefined): string[] | undefined {
  if (!text) return undefined;
  try {
    const starts: unknown = JSON.parse(text);
    if (!Array.isArray(starts) || !starts.every((start) => typeof start === 'string' && start.startsWith('epubcfi('))) return undefined;
    return starts as string[];
  } catch {
    return undefined;
  }
}

/** The book's page starts, empty before they exist. */
export function epubPageStarts(book: EpubBookPages | null | undefined): string[] {
  return (book as EpubBookPages | undefined)?.locations._locations ?? [];
}
