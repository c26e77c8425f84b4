// The signed-in frame's hold on the library: puts the signed-in user into the store, loads their library
// when a user's token first arrives, refreshes it when the window regains focus, and polls for changes
// while the window has focus.
import { useHasWindowFocus } from '@lumenleaf/common';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useSelector, useStore } from 'react-redux';
import { extractUserIdFromAuthHeader } from '@lumenleaf/api-client';
import { authActions, type SignedInUserRecord } from '../core/authSlice';
import type { AppDispatch, RootState } from '../core/storeState';
import { applicationActions } from '../interface/applicationActions';
import { clearLibrary } from '../core/clearLibrary';
import { firstLoad, refreshLibrary } from './firstLoad';
import { pollDelayMs, pollingArmed } from './schedule';

/** The signed-in user as the sign-in provider has it: the token's claims and the token. */
export interface SignedInUser {
  accessToken: string;
  email?: string;
  [claim: string]: unknown;
}

export interface LibraryLoad {
  /** False until a user's token first arrived; then true for the life of the page. */
  bootstrapped: boolean;
  /** True while a visible refresh runs. */
  refreshing: boolean;
  /** Loads people, clouds and books again; answers whether anything failed. */
  refresh(quiet?: boolean): Promise<boolean>;
}

/** Whose token this is; a token that names no user counts as a user of its own. */
function tokenUser(token: string): string {
  return extractUserIdFromAuthHeader({ Authorization: `Bearer ${token}` }) ?? token;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function useLibraryLoad(user: SignedInUser | null | undefined): LibraryLoad {
  const store = useStore<RootState>();
  const dispatch = store.dispatch as AppDispatch;
  const token = useSelector((state: RootState) => state.AuthState.user.access_token);
  const intervalSec = useSelector((state: RootState) => state.ApplicationState.config.deltaPollingIntervalSec);
  const lastPoll = useSelector((state: RootState) => state.ApplicationState.lastPoll.allServerMillisec);
  const [bootstrapped, setBootstrapped] = useState(false);
  const [refreshing, setRefreshing] = useState(false);
  const loadedUser = useRef<string | undefined>(undefined);

  const refresh = useCallback(
    async (quiet = false) => {
      if (!quiet) setRefreshing(true);
      try {
        return await refreshLibrary(dispatch);
      } finally {
        if (!quiet) setRefreshing(false);
      }
    },
    [dispatch],
  );

  // The signed-in user into the store, then the scope parameters with the token it carries.
  useEffect(() => {
    if (!user) return;
    const record: SignedInUserRecord = { ...user, access_token: user.accessToken, email: user.email ?? null };
    void dispatch(authActions.asyncActions.updateAuth({ user: record })).then(() => dispatch(authActions.asyncActions.getUserScopeParams()));
  }, [dispatch, user]);

  // A token for another user empties the last user's data and loads afresh; a renewed token of the same
  // user keeps what is on screen (an open book keeps its notes) and the running load goes on.
  useEffect(() => {
    if (!token) {
      loadedUser.current = undefined;
      return;
    }
    setBootstrapped(true);
    const owner = tokenUser(token);
    if (owner === loadedUser.current) return;
    loadedUser.current = owner;
    clearLibrary(dispatch);
    const current = () => {
      const now = store.getState().AuthState.user.access_token;
      return !!now && tokenUser(now) === owner;
    };
    void firstLoad({ refresh: (visible) => refresh(!visible), stillCurrent: current, wait: sleep });
  }, [dispatch, refresh, store, token]);

  const hasFocus = useHasWindowFocus(
    useCallback(
      (focused: boolean) => {
        if (focused && store.getState().AuthState.user.access_token) void refresh(true);
      },
      [refresh, store],
    ),
  );

  useEffect(() => {
    if (!pollingArmed(hasFocus, intervalSec, lastPoll)) return;
    let cleared = false;
    const timer = setInterval(() => {
      if (!cleared) void dispatch(applicationActions.asyncActions.getDeltaAll({}));
    }, pollDelayMs(intervalSec));
    return () => {
      cleared = true;
      clearInterval(timer);
    };
  }, [dispatch, hasFocus, intervalSec, lastPoll]);

  return { bootstrapped, refreshing, refresh };
}
