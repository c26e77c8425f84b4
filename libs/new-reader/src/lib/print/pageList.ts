// Reading the pages a reader asks to print: page numbers and ranges separated by commas.

export type PageListReading = { pages: number[] } | { refused: true };

const WHOLE = /^[1-9]\d*$/;
const RANGE = /^([1-9]\d*)-([1-9]\d*)$/;

/**
 * The pages, in the order entered and each once, or a refusal. A part is a page number or a range of two
 * (either way round); a blank part, a leading zero or a space, anything that is not a whole number and a
 * page outside the book refuse the whole entry. Ends are checked against the page count before a range
 * is expanded, so no entry, however large its numbers, makes a long list.
 */
export function readPageList(entry: string, pageCount: number): PageListReading {
  const pages: number[] = [];
  const seen = new Set<number>();
  const add = (page: number) => {
    if (!seen.has(page)) {
      seen.add(page);
      pages.push(page);
    }
  };
  const inBook = (text: string) => {
    if (text.length > String(pageCount).length) return undefined;
    const page = Number(text);
    return page >= 1 && page <= pageCount ? page : undefined;
  };
  for (const part of entry.split(',')) {
    const range = RANGE.exec(part);
    if (range) {
      const from = inBook(range[1]!);
      const to = inBook(range[2]!);
      if (from === undefined || to === undefined) return { refused: true };
      for (let page = Math.min(from, to); page <= Math.max(from, to); page++) add(page);
      continue;
    }
    const page = WHOLE.test(part) ? inBook(part) : undefined;
    if (page === undefined) return { refused: true };
    add(page);
  }
  return pages.length ? { pages } : { refused: true };
}

/** The allowed range text, "1-" and the page count. */
export function allowedRange(pageCount: number): string {
  return `1-${pageCount}`;
}
