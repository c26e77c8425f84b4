// The signed-in user's slice ("auth", key AuthState): the user record with the current access token,
// the scope parameters and the permission map. The sign-in provider keeps the token here
// (`setAccessToken`) and starts every sign-out with `logout`, whose pending phase resets the store
// (store.ts).
import { createAsyncThunk, createSlice, type PayloadAction } from '@reduxjs/toolkit';

export interface AuthUser {
  access_token: string | null;
  refresh_token: string | null;
  clientId: string | null;
  id: string | null;
  email: string | null;
  role: string | null;
  firstName: string | null;
  lastName: string | null;
  institution: string | null;
  scope: string | null;
  permissions: string[];
  /** Every other claim of the access token, once signed in. */
  [claim: string]: unknown;
}

export interface PermissionAccess {
  read: boolean;
  write: boolean;
}

export interface AuthState {
  user: AuthUser;
  scopeParams: Record<string, unknown> | null;
  /** Dotted permission path → access. */
  permissions: Record<string, PermissionAccess>;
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

const slice = createSlice({
  name: 'auth',
  initialState,
  reducers: {
    setAccessToken(state, action: PayloadAction<string>) {
      state.user.access_token = action.payload;
    },
    clearAuthState() {
      return initialState;
    },
  },
});

/**
 * The store's sign-out. Its pending phase has already reset every slice but the preferences; here each
 * data slice is cleared once more (their clear actions join this list as the slices are filled), so a
 * load that was under way cannot leave anything behind.
 */
const logout = createAsyncThunk('auth/logout', async (_: void, { dispatch }) => {
  dispatch(slice.actions.clearAuthState());
  return { success: true };
});

export const authReducer = slice.reducer;
export const authActions = { ...slice.actions, asyncActions: { logout } };

export const authSelectors = {
  getUser: (state: { AuthState: AuthState }) => state.AuthState.user,
  getAccessToken: (state: { AuthState: AuthState }) => state.AuthState.user.access_token,
  getUserScopeParams: (state: { AuthState: AuthState }) => state.AuthState.scopeParams,
  getUserPermissions: (state: { AuthState: AuthState }) => state.AuthState.permissions,
};
