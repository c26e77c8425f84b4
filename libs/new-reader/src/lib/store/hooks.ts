// How the reader's components read and change the store.
import { useDispatch, useSelector, useStore, type TypedUseSelectorHook } from 'react-redux';
import type { ThunkDispatch, UnknownAction } from '@reduxjs/toolkit';
import type { ReaderRootState } from './storeContract';

export type ReaderDispatch = ThunkDispatch<ReaderRootState, unknown, UnknownAction>;

export const useReaderSelector: TypedUseSelectorHook<ReaderRootState> = useSelector;
export const useReaderDispatch = (): ReaderDispatch => useDispatch<ReaderDispatch>();
/** For reading the store's current state inside timers and handlers, where a render's copy may be stale. */
export const useReaderStore = () => useStore<ReaderRootState>();

export * from './storeContract';
