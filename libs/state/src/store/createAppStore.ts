// The application store: the root reducer wrapped by the persistence of the preferences (local storage,
// `persist:root`), the container's default middleware, then the save-error toasts. Persistence starts
// with the store; the page does not wait for the restore, so the first screens may render with the
// defaults.
import { configureStore, type Reducer, type UnknownAction } from '@reduxjs/toolkit';
import { useDispatch, useSelector, useStore } from 'react-redux';
import { FLUSH, PAUSE, PERSIST, persistReducer, persistStore, PURGE, REGISTER, REHYDRATE, type Storage } from 'redux-persist';
import type { PersistPartial } from 'redux-persist/es/persistReducer';
import { saveErrorToastMiddleware } from '../core/saveErrorToastMiddleware';
import type { AppDispatch, RootState } from '../core/storeState';
import { PERSISTED_KEYS, rootReducer } from './rootReducer';

// The page's local storage in the persistence layer's asynchronous form.
const localStorageAdapter: Storage = {
  getItem: async (key: string) => window.localStorage.getItem(key),
  setItem: async (key: string, value: string) => window.localStorage.setItem(key, value),
  removeItem: async (key: string) => window.localStorage.removeItem(key),
};

export function persistConfigFor(target: Storage = localStorageAdapter) {
  return { key: 'root', storage: target, whitelist: [...PERSISTED_KEYS] };
}

export interface AppStoreOptions {
  /** Where the preferences are kept; the page's local storage by default. */
  storage?: Storage;
  /** State to start from instead of the initial one (tests, benchmarks). */
  preloadedState?: Partial<RootState>;
}

export function createAppStore(options: AppStoreOptions = {}) {
  const reducer = persistReducer(persistConfigFor(options.storage), rootReducer as Reducer<RootState, UnknownAction>);
  const store = configureStore({
    reducer,
    preloadedState: options.preloadedState as (RootState & PersistPartial) | undefined,
    middleware: (getDefaultMiddleware) =>
      getDefaultMiddleware({
        serializableCheck: { ignoredActions: [FLUSH, REHYDRATE, PAUSE, PERSIST, PURGE, REGISTER] },
      }).concat(saveErrorToastMiddleware),
    devTools: import.meta.env.DEV,
  });
  const persistor = persistStore(store);
  return { store, persistor };
}

export type AppStore = ReturnType<typeof createAppStore>['store'];

export const useAppDispatch = useDispatch.withTypes<AppDispatch>();
export const useAppSelector = useSelector.withTypes<RootState>();
export const useAppStore = useStore.withTypes<AppStore>();
