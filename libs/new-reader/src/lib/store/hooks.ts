// How the reader's components read and change the application store.
import { useStore } from 'react-redux';
import { useAppDispatch, useAppSelector, type RootState } from '@lumenleaf/state';

export {
  applicationActions,
  applicationSelectors,
  jobsActions,
  jobsSelectors,
  pdfActions,
  pdfSelectors,
  readerActions,
  readerSelectors,
  reportActions,
} from '@lumenleaf/state';
export type { AppConfig, RootState } from '@lumenleaf/state';

export const useReaderSelector = useAppSelector;
export const useReaderDispatch = useAppDispatch;
/** For reading the store's current state inside timers and handlers, where a render's copy may be stale. */
export const useReaderStore = () => useStore<RootState>();
