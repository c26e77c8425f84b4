// The reader's records that the store, the document loader and the reader share. The reader defines
// what each means; they sit here so that the store and the loader need not import the reader.
import type { DocumentErrorType } from './readerConstants';

/**
 * A place in a book as text. PDF: the page number from 1. EPUB: the CFI ("epubcfi(...)") of the first
 * thing shown; links may also carry an EPUB page number from 1.
 */
export type ReaderLocation = string;

/** The reader's saved position and display in one book (app-state realm "ViewState"). */
export interface ViewState {
  location?: ReaderLocation;
  /** PDF: the page shown (both the same). EPUB: page indexes from 0 of the start and the end shown. */
  pageNumberStart?: number;
  pageNumberEnd?: number;
  /** The committed PDF zoom factor (1 = the page fitted to the view). */
  scale?: number;
  pageViewMode?: string;
  /** In rem. */
  epubFontSize?: number;
  epubMode?: 'day' | 'night' | 'sepia';
  epubFont?: string;
  annotationFilter?: string;
  annotationFilterUsers?: string[];
}

/** A contents entry. `dest` is a PDF destination (a name or an explicit array) or an EPUB href. */
export interface TOCItem {
  title: string;
  subtitle?: string;
  dest?: string | unknown[] | null;
  items?: TOCItem[];
  url?: string;
  newWindow?: boolean;
}

/** `value`: PDF page number in decimal, or the CFI of an EPUB page's start; `label`: the text shown. */
export interface PageLabel {
  value: string;
  label: string;
}

/** A navigation request; each viewer acts on each request object once. */
export type DocumentControlActions =
  | { type: 'next' }
  | { type: 'prev' }
  | { type: 'changeLocation'; payload: { location: ReaderLocation | number } }
  | { type: 'gotoToc'; payload: TOCItem };

/** The pages one reading event covers: PDF pages from 1, EPUB page indexes from 0. */
export interface ReadStatEvent {
  type: 'pageOpened';
  pageStart: number;
  pageEnd: number;
  /** Milliseconds since the epoch: when the page had been shown for the minimum time. */
  timeOpened: number;
  /** Milliseconds since the epoch: when the reader moved on (set when the record is sent). */
  timeClosed?: number;
}

export interface Bookmark {
  id: string;
  created?: string;
  updated?: string;
  clientCreated?: string;
  clientUpdated?: string;
  deleted?: boolean;
  bookId: string;
  cloudIds: string[];
  location: ReaderLocation;
  /** At most 1,000 characters. */
  text: string;
  version: '2';
  authorId?: string;
}

/** The document as the loader hands it over: a URL (an asset URL of a cached file, or remote) or the bytes. */
export type PDFData = string | ArrayBuffer | Uint8Array;

/** What kind of document a file address names. */
export type DocumentType = 'PDF' | 'EPUB' | 'PLAYER' | 'IMAGE' | 'UNKNOWN';

export interface ErrorType {
  type: DocumentErrorType;
  error?: unknown;
}

/** What the loading screen shows of the book while its file is prepared. */
export interface LoadingBook {
  title?: string;
  author?: string;
  coverUrl?: string;
}
