// Marks on the page's performance timeline for the benchmarks: the moment the store first holds the
// user's clouds and books, and each change of its books. The library page marks its first paint
// (`LIBRARY_PAINTED_MARK`), the content page what it tells the content manager.
import { bookSelectors, cloudSelectors, type AppStore } from '@lumenleaf/state';

export const LIBRARY_FILLED_MARK = 'lmf-library-filled';
export const BOOKS_CHANGED_MARK = 'lmf-books-changed';

export function markLibraryFilled(store: AppStore): void {
  const filled = () => {
    const state = store.getState();
    return cloudSelectors.getStatus(state) === 'loaded' && bookSelectors.getStatus(state) === 'loaded';
  };
  if (filled()) return;
  const stop = store.subscribe(() => {
    if (!filled()) return;
    stop();
    performance.mark(LIBRARY_FILLED_MARK);
  });
}

export function markBooksChanges(store: AppStore): void {
  let books = bookSelectors.getBooks(store.getState());
  store.subscribe(() => {
    const now = bookSelectors.getBooks(store.getState());
    if (now === books) return;
    books = now;
    // Only the latest is of use, and a long session changes its books many times.
    performance.clearMarks(BOOKS_CHANGED_MARK);
    performance.mark(BOOKS_CHANGED_MARK);
  });
}
