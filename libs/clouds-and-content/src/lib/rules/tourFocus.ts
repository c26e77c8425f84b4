// The cloud and item the library's tours point at, from the default order (My Content is not part of
// it): the first cloud with an available PDF, with that PDF; else the first cloud with any item, with its
// first available item.
import type { Book } from '@lumenleaf/state';
import type { CloudWithBooks } from './specialClouds';
import { isBookAvailable, tileTypeOf } from './tileFacts';

export interface TourFocus {
  cloud?: CloudWithBooks;
  book?: Book;
  isPdf: boolean;
}

export function tourFocus(defaultOrder: readonly CloudWithBooks[]): TourFocus {
  for (const cloud of defaultOrder) {
    const pdf = cloud.bookData.find((book) => isBookAvailable(book) && tileTypeOf(book) === 'PDF');
    if (pdf) return { cloud, book: pdf, isPdf: true };
  }
  const cloud = defaultOrder.find((candidate) => candidate.bookData.length > 0);
  return { cloud, book: cloud?.bookData.find(isBookAvailable), isPdf: false };
}

/** The library's facts for the tours' gates. */
export function libraryTourFacts(defaultOrder: readonly CloudWithBooks[], focus: TourFocus) {
  return {
    library: {
      clouds: defaultOrder.length,
      books: defaultOrder.reduce((sum, cloud) => sum + cloud.bookData.length, 0),
      ...(focus.isPdf && focus.cloud && focus.book ? { firstPdf: { path: `/read/${focus.cloud.id}/${focus.book.id}`, title: focus.book.title } } : {}),
    },
  };
}
