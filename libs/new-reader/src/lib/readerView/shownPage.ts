// Which pages reader view loads around the page it shows, when that page may show, and what it shows:
// the items starting on it, or the page an earlier paragraph carried onto it comes from.
import { isTextItem, type LaidItem, type TextItem } from './layOut';
import type { ReaderBlock } from './readerText';

export const clampPage = (page: number, count: number): number => Math.min(Math.max(1, Math.round(page) || 1), Math.max(1, count));

/** The items whose first part is on the page. */
export const itemsOnPage = (items: readonly LaidItem[], page: number): TextItem[] => items.filter((item): item is TextItem => isTextItem(item) && item.parts[0]!.page === page);

/** The last page of the last paragraph starting on the page (the page itself when none runs on). */
function lastPageOfPage(items: readonly LaidItem[], page: number): number {
  const own = itemsOnPage(items, page);
  const last = own[own.length - 1];
  return last ? last.parts[last.parts.length - 1]!.page : page;
}

/**
 * The pages to load for showing a page: the page, those either side, the page after the last page of
 * the last paragraph starting on it, and the page two on; only pages of the book.
 */
export function pagesToLoad(page: number, count: number, items: readonly LaidItem[]): number[] {
  const wanted = [page, page - 1, page + 1, lastPageOfPage(items, page) + 1, page + 2];
  return [...new Set(wanted)].filter((other) => other >= 1 && other <= count);
}

/** A page shows once it and the pages either side are loaded, so that nothing on it grows or moves. */
export function pageReady(page: number, count: number, loaded: ReadonlyMap<number, readonly ReaderBlock[]>): boolean {
  return [page - 1, page, page + 1].every((other) => other < 1 || other > count || loaded.has(other));
}

/** For a page whose text all carries on an earlier paragraph: that paragraph's first page. */
export function carriedOntoPage(items: readonly LaidItem[], page: number): number | undefined {
  for (const item of items) {
    if (!isTextItem(item)) continue;
    const first = item.parts[0]!.page;
    if (first < page && item.parts.some((part) => part.page === page)) return first;
  }
  return undefined;
}

/** The item with a part on the page whose text holds the passage, as `holds` decides. */
export function itemHolding(items: readonly LaidItem[], page: number, holds: (item: TextItem) => boolean): TextItem | undefined {
  return items.find((item): item is TextItem => isTextItem(item) && item.parts.some((part) => part.page === page) && holds(item));
}
