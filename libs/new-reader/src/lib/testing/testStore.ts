// The application's own store set up for the reader outside the signed-in page: one book's reader data,
// preferences in memory. The reader's tests and the developer reader page use it.
import { authActions, createAppStore, rootReducer, type AppStore, type RootState } from '@lumenleaf/state';
import type { Storage } from 'redux-persist';

type ReaderData = RootState['ReaderState']['readerData'];

export interface ReaderStoreOptions {
  readerData?: Partial<ReaderData>;
  pdf?: Partial<RootState['PDFState']>;
  application?: Partial<RootState['ApplicationState']>;
  documentControl?: RootState['ReaderState']['documentControl'];
  /** Signs the store in with this access token. */
  token?: string;
  /** The signed-in user's id and modules. */
  user?: { id: string; permissions: string[]; access_token?: string };
}

function memoryStorage(): Storage {
  const items = new Map<string, string>();
  return {
    getItem: async (key: string) => items.get(key) ?? null,
    setItem: async (key: string, value: string) => void items.set(key, value),
    removeItem: async (key: string) => void items.delete(key),
  };
}

export function makeReaderStore(options: ReaderStoreOptions = {}): AppStore {
  const initial = rootReducer(undefined, { type: '@@lumenleaf/reader-store' });
  const readerData = { ...initial.ReaderState.readerData, ...options.readerData };
  const { store } = createAppStore({
    storage: memoryStorage(),
    preloadedState: {
      ReaderState: { readerData: { ...readerData, viewState: { ...initial.ReaderState.readerData.viewState, ...options.readerData?.viewState } }, documentControl: options.documentControl ?? null },
      PDFState: { ...initial.PDFState, ...options.pdf, settings: { ...initial.PDFState.settings, ...options.pdf?.settings } },
      ApplicationState: { ...initial.ApplicationState, ...options.application },
      ...(options.user ? { AuthState: { ...initial.AuthState, user: { ...initial.AuthState.user, ...options.user } } } : {}),
    },
  });
  if (options.token) store.dispatch(authActions.setAccessToken(options.token));
  return store;
}
