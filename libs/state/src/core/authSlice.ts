// The signed-in user's slice ("auth", key AuthState): the user record with every claim of the access
// token and the current token, the scope parameters and the permission map. The sign-in provider keeps
// the token here (`setAccessToken`) and starts every sign-out with `logout`, whose pending phase resets
// the store (see the root reducer).
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { restApi, getAllResult } from '@lumenleaf/api-client';
import { createAppThunk, ensureSameToken, tokenOf } from './createAppThunk';
import { joinPermissions, type PermissionMap } from './permissions';
import { appStatesActions } from '../appStates/appStatesSlice';
import { clearLibrary } from './clearLibrary';
import type { RootState } from './storeState';

export interface AuthUser {
  access_token: string | null;
  refresh_token: string | null;
  clientId: string | null;
  /** The claim `userId`. */
  id: string | null;
  email: string | null;
  role: string | null;
  firstName: string | null;
  lastName: string | null;
  institution: string | null;
  scope: string | null;
  /** The module names the user may use ("TTS", "Immersive", ...). */
  permissions: string[];
  /** Every other claim of the access token, once signed in. */
  [claim: string]: unknown;
}

/** Scope name → that scope's parameters; `U_Publisher_Author.publishers` lists publisher names. */
export type ScopeParams = Record<string, Record<string, unknown> | undefined>;

export interface AuthState {
  user: AuthUser;
  scopeParams: ScopeParams | null;
  permissions: PermissionMap;
}

const signedOutUser: AuthUser = {
  access_token: null,
  refresh_token: null,
  clientId: null,
  id: null,
  email: null,
  role: null,
  firstName: null,
  lastName: null,
  institution: null,
  scope: null,
  permissions: [],
};

const initialState: AuthState = { user: signedOutUser, scopeParams: null, permissions: {} };

/** The claims of the signed-in user as the sign-in provider hands them over, with the token. */
export interface SignedInUserRecord {
  userId?: string;
  role?: string | null;
  userScope?: string;
  userScopes?: string[];
  access_token?: string | null;
  email?: string | null;
  [claim: string]: unknown;
}

function scopesOf(user: SignedInUserRecord): string[] {
  if (Array.isArray(user.userScopes)) return user.userScopes;
  if (typeof user.userScope === 'string' && user.userScope !== '') return user.userScope.split(' ');
  return [];
}

const updateAuth = createAppThunk('auth/updateAuth', async ({ user }: { user: SignedInUserRecord }) => {
  const permissions = joinPermissions(user.role || 'Student', scopesOf(user));
  return { user, permissions };
});

const getUserScopeParams = createAppThunk('auth/getUserScopeParams', async (_: void, { getState }) => {
  const token = tokenOf(getState());
  const params = await getAllResult<ScopeParams>(await restApi.userScopeParams(token), 'Your scope settings');
  // Another user's publisher list would make the next user the publisher of that user's books.
  ensureSameToken(getState, token);
  return params;
});

const slice = createSlice({
  name: 'auth',
  initialState,
  reducers: {
    setAccessToken(state, action: PayloadAction<string | null>) {
      state.user.access_token = action.payload;
    },
    clearAuthState() {
      return initialState;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(updateAuth.fulfilled, (state, { payload }) => {
        const record = payload.user;
        // A record without a token keeps the one the sign-in provider stored.
        state.user = {
          ...signedOutUser,
          ...record,
          access_token: record.access_token ?? state.user.access_token,
          id: (record.userId as string | undefined) ?? null,
        } as AuthUser;
        state.permissions = payload.permissions;
      })
      .addCase(getUserScopeParams.fulfilled, (state, { payload }) => {
        state.scopeParams = payload;
      });
  },
});

/**
 * The store's sign-out. Its pending phase has already reset every slice but the preferences; each data
 * slice is cleared once more here, so nothing a load brings back while the sign-out runs survives it.
 */
const logout = createAppThunk('auth/logout', async (_: void, { dispatch }) => {
  clearLibrary(dispatch);
  dispatch(appStatesActions.clearAppStates());
  dispatch(slice.actions.clearAuthState());
  return { success: true as const };
});

export const authReducer = slice.reducer;
export const authActions = { ...slice.actions, asyncActions: { updateAuth, getUserScopeParams, logout } };

export const authSelectors = {
  getUser: (state: Pick<RootState, 'AuthState'>) => state.AuthState.user,
  getAccessToken: (state: Pick<RootState, 'AuthState'>) => state.AuthState.user.access_token,
  getUserScopeParams: (state: Pick<RootState, 'AuthState'>) => state.AuthState.scopeParams,
  getUserPermissions: (state: Pick<RootState, 'AuthState'>) => state.AuthState.permissions,
};
