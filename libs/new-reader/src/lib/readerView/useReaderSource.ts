// What reader view reads of the open book: its pages, their labels and blocks, and the reader's place,
// which reader view follows page by page (so the page count, the page in the address and "Copy link"
// keep working) and closes onto.
import * as React from 'react';
import type { PageLabel } from '@lumenleaf/data';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useEpubDocument, type EpubHandle } from '../epub/EpubDocumentContext';
import { pageOfCfi } from '../epub/epubPages';
import { readerSelectors, useReaderSelector } from '../store/hooks';
import { loadEpubCarriedFrom, loadEpubPageBlocks } from './epubPageBlocks';
import { loadPageBlocks, type TextDocument } from './loadPageBlocks';
import type { ReaderBlock } from './readerText';

export interface ReaderSource {
  /** Changes when the book does. */
  key: string;
  numPages: number;
  labelOf(page: number): string;
  load(page: number): Promise<ReaderBlock[]>;
  /** Whether a paragraph may run over a page break. */
  joinsPages: boolean;
  /** The page the reader is on, read when asked. */
  currentPage(): number | undefined;
  /** The page of a navigation location. */
  pageOf(location: string | number): number | undefined;
  /** Moves the reader's location to a page. */
  follow(page: number): void;
  /** The location that shows a page. */
  locationOf(page: number): string;
  /** EPUB: the earlier page on which the paragraph around a page's start begins. */
  carriedFrom?(page: number): Promise<number | undefined>;
}

const wholePage = (value: string | number | undefined): number | undefined => {
  const page = typeof value === 'number' ? value : value !== undefined && /^\s*\d+\s*$/.test(value) ? Number(value) : NaN;
  return Number.isInteger(page) && page >= 1 ? page : undefined;
};

const documentKeys = new WeakMap<object, string>();
let keys = 0;
const keyOf = (thing: object) => {
  let key = documentKeys.get(thing);
  if (!key) documentKeys.set(thing, (key = `book-${++keys}`));
  return key;
};

interface Latest {
  location?: string;
  setLocation(location: string): void;
  handle?: EpubHandle;
}

export function pdfSource(document: TextDocument, labels: readonly PageLabel[], latest: React.RefObject<Latest>): ReaderSource {
  const labelOf = (page: number) => labels[page - 1]?.label || String(page);
  return {
    key: keyOf(document),
    numPages: document.numPages,
    labelOf,
    load: (page) => loadPageBlocks(document, page, labelOf(page)),
    joinsPages: true,
    currentPage: () => wholePage(latest.current?.location),
    pageOf: wholePage,
    follow: (page) => {
      if (latest.current && wholePage(latest.current.location) !== page) latest.current.setLocation(String(page));
    },
    locationOf: (page) => String(page),
  };
}

interface EpubPlace {
  start?: { cfi?: string };
  end?: { cfi?: string };
}

export function epubSource(handle: EpubHandle, starts: readonly string[], latest: React.RefObject<Latest>): ReaderSource {
  const { book, rendition } = handle;
  const compare = (a: string, b: string) => (book.locations as unknown as { epubcfi: { compare(x: string, y: string): number } }).epubcfi.compare(a, b);
  const pageOf = (location: string | number) =>
    typeof location === 'string' && location.includes('epubcfi(') ? pageOfCfi(starts, location, compare) : wholePage(location);
  const shown = (): EpubPlace | undefined => {
    try {
      return rendition.currentLocation() as unknown as EpubPlace;
    } catch {
      return undefined;
    }
  };
  return {
    key: `${keyOf(book)}-${starts.length}`,
    numPages: starts.length,
    labelOf: String,
    load: (page) => loadEpubPageBlocks(book, page),
    joinsPages: false,
    currentPage: () => {
      const start = shown()?.start?.cfi;
      const fromView = start ? pageOfCfi(starts, start, compare) : undefined;
      if (fromView) return fromView;
      // Else the stored page index, from 0.
      const index = latest.current?.location;
      return index !== undefined && /^\d+$/.test(index) ? Number(index) + 1 : undefined;
    },
    pageOf,
    follow: (page) => {
      const cfi = starts[page - 1];
      if (!cfi) return;
      const place = shown();
      const from = place?.start?.cfi;
      const to = place?.end?.cfi;
      // Already there: what the view shows starts on the page, or holds the page's start.
      if (from && pageOfCfi(starts, from, compare) === page) return;
      try {
        if (from && to && compare(from, cfi) <= 0 && compare(cfi, to) < 0) return;
      } catch {
        // A place the engine cannot compare is shown again.
      }
      void rendition.display(cfi).catch(() => {});
    },
    locationOf: (page) => starts[page - 1] ?? starts[0] ?? '',
    carriedFrom: (page) => loadEpubCarriedFrom(book, page),
  };
}

/** The open book as reader view reads it, or nothing while no document is open (or an EPUB's pages are not known yet). */
export function useReaderSource(): ReaderSource | undefined {
  const { type, pdfDocument, extras, location, setLocation } = useDocumentWithExtras();
  const handle = useEpubDocument();
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const latest = React.useRef<Latest>({ location, setLocation, handle });
  latest.current = { location, setLocation, handle };
  const labels = extras.labels;
  const epubStarts = type === 'EPUB' && !readerData.loadingPageLabels ? readerData.pageLabels : undefined;
  const starts = React.useMemo(() => (epubStarts ?? []).map((label) => label.value), [epubStarts]);
  return React.useMemo(() => {
    if (type === 'PDF' && pdfDocument) return pdfSource(pdfDocument as unknown as TextDocument, labels, latest);
    if (type === 'EPUB' && handle && starts.length) return epubSource(handle, starts, latest);
    return undefined;
  }, [type, pdfDocument, labels, handle, starts]);
}
