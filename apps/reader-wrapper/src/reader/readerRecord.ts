// The reader data that the reader page builds from the book, the cloud and the user's app states, and
// what the loading screen shows of the book. Records are read only through the fields named here.
import { getLatestLqsResources, rewriteResourceURL } from '@lumenleaf/common';
import type { LQSBookData, LoadingBook, ViewState } from '@lumenleaf/data';

export interface ReaderBook {
  id: string;
  title?: string;
  authorName?: string | null;
  isbn?: string | null;
  lqsData?: LQSBookData | null;
  downloadURI?: string | null;
  imageThumbnailURI?: string | null;
  options?: object | null;
}

export interface ReaderCloud {
  id: string;
}

export interface ReaderAppState {
  tags?: { realm?: string; bookId?: string; [tag: string]: unknown };
  state?: unknown;
  version?: string;
}

export interface ReaderRecord<User> {
  reader?: {
    bookId: string;
    cloudId: string;
    fileUrl?: string;
    isbn?: string | null;
    title?: string;
    lqsData?: LQSBookData | null;
    viewState?: ViewState;
    version?: string;
    bookOptions: Record<string, unknown>;
    locationIndexStart: number;
    locationIndexEnd: number;
    loadingPageLabels: boolean;
    numPages: number;
    lockScroll: boolean;
    outline: [];
    printMode: boolean;
  };
  user?: User;
}

/** The book's file: the newest book-bytes resource, else its download address normalised. */
export function bookFileUrl(book: ReaderBook): string | undefined {
  return getLatestLqsResources(book.lqsData).bookbytesUrl ?? rewriteResourceURL(book.downloadURI);
}

export function loadingBookOf(book: ReaderBook | undefined): LoadingBook | undefined {
  if (!book) return undefined;
  const lqsCover = book.lqsData?.resources.length ? getLatestLqsResources(book.lqsData).thumbnailUrl : undefined;
  return {
    title: book.title,
    author: book.authorName ?? undefined,
    coverUrl: lqsCover ?? rewriteResourceURL(book.imageThumbnailURI),
  };
}

/**
 * The reader record for a book opened from a cloud. A link's place (page or location) wins over the
 * saved one; the saved view state keeps everything else (zoom, theme, fonts).
 */
export function useReaderState<User>(
  book: ReaderBook | undefined,
  cloud: ReaderCloud | undefined,
  appStates: readonly ReaderAppState[],
  user: User,
  pageNumber?: number,
  location?: string,
): ReaderRecord<User> {
  if (!book || !cloud) return {};
  const linkLocation = location ?? (pageNumber !== undefined ? String(pageNumber) : '');
  const linkPage = pageNumber ?? 0;
  const linkGavePlace = location !== undefined || pageNumber !== undefined;
  const saved = appStates.find((s) => s.tags?.bookId === book.id && s.tags?.realm === 'ViewState' && s.state);
  let viewState: ViewState | undefined;
  if (saved) {
    viewState = {
      location: linkLocation,
      pageNumberEnd: linkPage,
      pageNumberStart: linkPage,
      ...(saved.state as ViewState),
    };
    if (linkGavePlace) Object.assign(viewState, { location: linkLocation, pageNumberStart: linkPage, pageNumberEnd: linkPage });
  }
  return {
    reader: {
      bookId: book.id,
      cloudId: cloud.id,
      fileUrl: bookFileUrl(book),
      isbn: book.isbn,
      title: book.title,
      lqsData: book.lqsData,
      viewState,
      version: saved?.version,
      bookOptions: { ...book.options },
      locationIndexStart: 0,
      locationIndexEnd: 0,
      loadingPageLabels: false,
      numPages: 0,
      lockScroll: false,
      outline: [],
      printMode: false,
    },
    user,
  };
}
