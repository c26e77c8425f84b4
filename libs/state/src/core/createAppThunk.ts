import { createAsyncThunk } from '@reduxjs/toolkit';
import type { AppDispatch, RootState } from './storeState';

/** The store's asynchronous actions: they read the whole state and dispatch into it. */
export const createAppThunk = createAsyncThunk.withTypes<{ state: RootState; dispatch: AppDispatch }>();

/** The access token of the moment a request is built. */
export function tokenOf(state: RootState): string | null {
  return state.AuthState.user.access_token;
}

/**
 * Throws when the store's token is no longer the one a request went with: the user signed out, or
 * another user signed in, while it was out, and its answer must not land in their store. An answer that
 * meets a renewed token of the same user is dropped too; the next poll or load brings it again.
 */
export function ensureSameToken(getState: () => RootState, sentWith: string | null): void {
  if (tokenOf(getState()) !== sentWith) throw new Error('The answer came after the signed-in user changed');
}
