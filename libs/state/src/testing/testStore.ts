// A store over a scripted network, for the store's own tests.
import { scriptedFetch, routeFetchTo } from '@lumenleaf/api-client/testing';
import type { Storage } from 'redux-persist';
import { authActions } from '../core/authSlice';
import type { RootState } from '../core/storeState';
import { createAppStore } from '../store/createAppStore';

export function memoryStorage(): Storage & { items: Map<string, string> } {
  const items = new Map<string, string>();
  return {
    items,
    getItem: async (key: string) => items.get(key) ?? null,
    setItem: async (key: string, value: string) => void items.set(key, value),
    removeItem: async (key: string) => void items.delete(key),
  };
}

/** A store signed in with a fake token, whose requests go to a fresh scripted network. */
export function testStore(preloadedState?: Partial<RootState>) {
  const network = routeFetchTo(scriptedFetch());
  const storage = memoryStorage();
  const { store, persistor } = createAppStore({ storage, preloadedState });
  store.dispatch(authActions.setAccessToken('token-1'));
  return { store, persistor, network, storage };
}

/** An answer envelope as the API sends it. */
export const ok = (result: unknown) => ({ body: { result } });

/** The error a settled asynchronous action was rejected with, if any. */
export function errorOf(result: unknown): { message?: string; code?: string } | undefined {
  return (result as { error?: { message?: string; code?: string } }).error;
}
