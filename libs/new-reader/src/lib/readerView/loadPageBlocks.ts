// A PDF page's blocks for reader view: its text items and height fetched once per document and kept
// (a failed fetch is forgotten, so a later visit fetches again), the two pages either side fetched too
// for the running headers and footers they share with it.
import { marginKeys, pageBlocks, type PdfTextItem } from './pageBlocks';
import type { ReaderBlock } from './readerText';

/** What reader view reads of an open PDF document. */
export interface TextDocument {
  numPages: number;
  getPage(page: number): Promise<{
    view: number[];
    getTextContent(): Promise<{ items: ReadonlyArray<PdfTextItem | { type: string }> }>;
  }>;
}

export interface PageText {
  items: PdfTextItem[];
  height: number;
}

/** The neighbours on each side read for running headers and footers. */
export const NEIGHBOURS = 2;

const fetched = new WeakMap<TextDocument, Map<number, Promise<PageText>>>();

/** A page's text items (marked content dropped) and height, fetched once per document. */
export function pageText(document: TextDocument, page: number): Promise<PageText> {
  let pages = fetched.get(document);
  if (!pages) fetched.set(document, (pages = new Map()));
  let text = pages.get(page);
  if (!text) {
    text = (async () => {
      const proxy = await document.getPage(page);
      const content = await proxy.getTextContent();
      const [, bottom = 0, , top = 0] = proxy.view;
      const items = content.items.filter((item): item is PdfTextItem => typeof (item as PdfTextItem).str === 'string');
      // Item positions are the page's own; the margins are measured from the foot of its view box.
      return { items: bottom ? items.map((item) => ({ ...item, transform: shiftY(item.transform, -bottom) })) : items, height: top - bottom };
    })();
    const mine = text;
    pages.set(page, mine);
    mine.catch(() => {
      if (pages.get(page) === mine) pages.delete(page);
    });
  }
  return text;
}

const shiftY = (transform: number[], by: number) => transform.map((value, index) => (index === 5 ? value + by : value));

/** The page's rebuilt blocks; a neighbour that cannot be fetched only weakens the running-header test. */
export async function loadPageBlocks(document: TextDocument, page: number, label: string): Promise<ReaderBlock[]> {
  const neighbours: number[] = [];
  for (let other = page - NEIGHBOURS; other <= page + NEIGHBOURS; other++) if (other !== page && other >= 1 && other <= document.numPages) neighbours.push(other);
  const around = Promise.allSettled(neighbours.map((other) => pageText(document, other)));
  const own = await pageText(document, page);
  const repeated = new Set<string>();
  for (const result of await around) if (result.status === 'fulfilled') for (const key of marginKeys(result.value.items, result.value.height)) repeated.add(key);
  return pageBlocks(own.items, page, own.height, label, repeated);
}
