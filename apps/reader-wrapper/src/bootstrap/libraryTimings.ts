// Marks on the page's performance timeline for the library benchmark: the moment the store first holds
// the user's clouds and books. The library page marks its first paint (`LIBRARY_PAINTED_MARK`).
import { bookSelectors, cloudSelectors, type AppStore } from '@lumenleaf/state';

export const LIBRARY_FILLED_MARK = 'lmf-library-filled';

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
