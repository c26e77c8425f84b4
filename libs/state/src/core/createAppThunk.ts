import { createAsyncThunk } from '@reduxjs/toolkit';
import type { AppDispatch, RootState } from './storeState';

/** The store's asynchronous actions: they read the whole state and dispatch into it. */
export const createAppThunk = createAsyncThunk.withTypes<{ state: RootState; dispatch: AppDispatch }>();

/** The access token of the moment a request is built. */
export function tokenOf(state: RootState): string | null {
  return state.AuthState.user.access_token;
}
