// What every usage event of the reader carries about the open book, built from the store.
import { getLatestLqsResources, getTileType, lmfLogger, trackEvent, tryCatchAndNotify } from '@lumenleaf/common';
import type { RootState } from './storeState';

export interface BookAnalyticsContext {
  bookType: string;
  bookId: string;
  bookTitle: string;
  cloudId: string | undefined;
  cloudName: string | undefined;
  visiblePageStart: number | undefined;
  visiblePageEnd: number | undefined;
}

export function getReaderAnalyticsContext(getState: () => RootState): BookAnalyticsContext {
  const state = getState();
  const { readerData } = state.ReaderState;
  const book = state.BooksState.books.find((candidate) => candidate.id === readerData.bookId);
  const address = book ? (getLatestLqsResources(book.lqsData).bookbytesUrl ?? book.downloadURI) : undefined;
  return {
    bookType: address ? getTileType(address) : 'UNKNOWN',
    bookId: readerData.bookId,
    bookTitle: readerData.title,
    cloudId: readerData.cloudId,
    cloudName: readerData.cloudId ? state.CloudsState.clouds[readerData.cloudId]?.name : undefined,
    visiblePageStart: readerData.viewState.pageNumberStart,
    visiblePageEnd: readerData.viewState.pageNumberEnd,
  };
}

/** Records a usage event; a failure while building or sending it is reported and never stops the caller. */
export function recordUsage(event: string, properties: () => Record<string, unknown>): void {
  tryCatchAndNotify(() => trackEvent(event, properties()));
}

/** A write sent without waiting: its failure is only written to the console. */
export function fireAndLog(request: Promise<unknown>): void {
  request.catch((error: unknown) => lmfLogger.error('Error:', error));
}
