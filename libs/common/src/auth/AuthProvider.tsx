// The sign-in session of the page. Inside the shell the accounts server's sign-in and sign-out run in
// the system browser and come back as the shell's `oauth-callback` event; in a plain browser the page
// itself goes to the accounts server and back to /authentication/callback and /logout. The provider
// owns the tokens: it restores the stored user at start (once), renews the tokens, hands them to the
// store and the transport, keeps an expired user for offline work, and signs out.
import { listen } from '@lumenleaf/shell-bridge';
import type { User } from 'oidc-client-ts';
import { createContext, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { isDesktopPlatform } from '../platform/platform';
import { loadTransport } from '../platform/pageTransport';
import { trackEvent } from '../telemetry/analytics';
import { recordError } from '../telemetry/errorReporting';
import { lmfLogger } from '../telemetry/lmfLogger';
import { openUrl } from '../urls/openUrl';
import {
  clearSignOutPending,
  LOGOUT_FALLBACK_MS,
  loginFormRequested,
  markSignOutPending,
  requestLoginForm,
  signOutPending,
  unsentChangesBeforeSignOut,
} from './signOut';
import { createSignInClient, type OidcConfig, type SignInClient } from './signInClient';
import { restoreStoredSession, watchForNetworkReturn, type ActiveNavigator } from './sessionRules';
import { authContextUserOf, type AuthContextUser } from './tokenPayload';
import { createAccessTokenGetter, createTokenRefresher, type RefreshOutcome } from './tokenRefresh';
import { startTokenRenewal } from './tokenRenewal';
import { sessionLockGuard } from './sessionLockGuard';

// Before any provider runs: a duplicated page must not share this page's session storage.
if (typeof window !== 'undefined') sessionLockGuard();

/** What the session asks of the application's store. */
export interface SessionStore {
  /** The current access token (also after each refresh). */
  setAccessToken(token: string): void;
  /** The store's logout action: every slice but the preferences back to its start. */
  logout(): Promise<unknown>;
}

export interface AuthProviderProps {
  authority: string;
  client_id: string;
  redirect_uri: string;
  /** Where the accounts server sends the browser after a sign-out: the base followed by "/logout". */
  post_logout_redirect_uri?: string;
  response_type?: string;
  scope?: string;
  silent_redirect_uri?: string;
  /** The sign-in client's own renewal; never used here, see signInClient.ts. */
  automaticSilentRenew?: boolean;
  /** Start a sign-in by itself whenever nobody is signed in (the default). */
  triggerAuthFlow?: boolean;
  extraQueryParams?: Record<string, string>;
  /** Called after each completed sign-in with the new user. */
  signinCallback?: (user: User) => void;
  store?: SessionStore;
  children?: ReactNode;
}

export interface AuthContextValue {
  user: AuthContextUser | null;
  logout(): Promise<void>;
}

/** Where the session stands. */
interface SessionFlags {
  isLoading: boolean;
  error: Error | null;
  sessionExpired: boolean;
  activeNavigator: ActiveNavigator;
  isLoggingOut: boolean;
  /** Offline changes a sign-out would discard; set while the user is asked about them. */
  unsentChanges: number | null;
}

/** Everything the signed-out screens need of the session. */
export interface SignInSession extends SessionFlags {
  isAuthenticated: boolean;
  signinRedirect(state?: unknown): Promise<void>;
  logout(): Promise<void>;
  /** Signs out although offline changes would be lost. */
  confirmSignOut(): Promise<void>;
  cancelSignOut(): void;
}

export const AuthContext = createContext<AuthContextValue | undefined>(undefined);
export const SignInSessionContext = createContext<SignInSession | undefined>(undefined);

interface SessionState extends SessionFlags {
  user: User | null;
}

const asError = (error: unknown, fallback: string) =>
  error instanceof Error ? error : new Error(error === undefined || error === null ? fallback : String(error));

/**
 * Opens a page of the accounts server: in the system browser inside the shell, in place of this page
 * in a plain browser. Answers the opener's failure text, or null.
 */
async function goToAccountsServer(url: string, native: boolean): Promise<string | null> {
  if (!native) {
    window.location.assign(url);
    return null;
  }
  try {
    await openUrl(url);
    return null;
  } catch (error) {
    return asError(error, 'unknown error').message;
  }
}

function currentPath(): string {
  return window.location.pathname;
}

export function AuthProvider(props: AuthProviderProps) {
  const { authority, client_id, redirect_uri, response_type = 'code', scope = 'openid profile email offline_access' } = props;
  const post_logout_redirect_uri = props.post_logout_redirect_uri ?? `${window.location.origin}/logout`;
  const triggerAuthFlow = props.triggerAuthFlow ?? true;
  const extraParamsKey = JSON.stringify(props.extraQueryParams ?? {});
  const native = isDesktopPlatform();
  const navigate = useNavigate();

  // Rebuilt only when a setting changes: a new client reloads the stored user and may refresh.
  const client: SignInClient = useMemo(() => {
    const config: OidcConfig = {
      authority,
      client_id,
      redirect_uri,
      post_logout_redirect_uri,
      response_type,
      scope,
      extraQueryParams: JSON.parse(extraParamsKey) as Record<string, string>,
    };
    return createSignInClient(config);
  }, [authority, client_id, redirect_uri, post_logout_redirect_uri, response_type, scope, extraParamsKey]);

  const [state, setState] = useState<SessionState>({
    user: null,
    isLoading: true,
    error: null,
    sessionExpired: false,
    activeNavigator: null,
    isLoggingOut: false,
    unsentChanges: null,
  });
  const patch = useCallback((change: Partial<SessionState>) => setState((previous) => ({ ...previous, ...change })), []);

  // The newest user, updated before the render state, and the refresh in flight: both outlive re-renders.
  const userRef = useRef<User | null>(null);
  const inFlightRef = useRef<Promise<RefreshOutcome> | null>(null);
  const sessionExpiredRef = useRef(false);
  const fallbackRef = useRef<ReturnType<typeof setTimeout> | null>(null);
  const propsRef = useRef(props);
  propsRef.current = props;

  const commitUser = useCallback(
    (user: User) => {
      userRef.current = user;
      client.storeUser(user);
      sessionExpiredRef.current = false;
      patch({ user, sessionExpired: false });
    },
    [client, patch],
  );

  const refreshTokens = useMemo(
    () => createTokenRefresher<User>(userRef, inFlightRef, (user) => client.refresh(user), commitUser),
    [client, commitUser],
  );

  const clearForReauth = useCallback(() => {
    lmfLogger.log('[AuthProvider] Clearing user for re-auth');
    userRef.current = null;
    sessionExpiredRef.current = false;
    patch({ user: null, sessionExpired: false });
    client.removeUser();
  }, [client, patch]);

  // Network test: the answer is not used, a failure is only logged.
  useEffect(() => {
    fetch(`${authority}/.well-known/openid-configuration`).catch((error: unknown) => lmfLogger.warn('Network test failed:', error));
  }, [authority]);

  const signinRedirect = useCallback(
    async (stateData?: unknown) => {
      if (currentPath() === '/authentication/callback') return;
      patch({ activeNavigator: 'signin-redirect', error: null });
      try {
        let url: string;
        try {
          url = await client.createSigninUrl({ state: stateData ?? {}, prompt: loginFormRequested() ? 'login' : undefined });
        } catch (error) {
          const failure = asError(error, 'Signin redirect failed');
          lmfLogger.error('Error creating signin request:', failure.message, failure.stack, failure.name);
          throw failure;
        }
        const failure = await goToAccountsServer(url, native);
        if (failure !== null) patch({ error: new Error(`Failed to open browser: ${failure}`) });
      } catch (error) {
        patch({ error: asError(error, 'Signin redirect failed'), activeNavigator: null });
        recordError(error);
      }
    },
    [client, native, patch],
  );

  const cancelFallback = useCallback(() => {
    if (fallbackRef.current !== null) clearTimeout(fallbackRef.current);
    fallbackRef.current = null;
  }, []);

  const completeSignOut = useCallback(() => {
    // Any web page can send the browser to our sign-out address; it counts only for our own sign-out.
    if (!signOutPending()) {
      lmfLogger.warn('Ignoring a sign-out callback: this page started no sign-out');
      return;
    }
    lmfLogger.log('Logout callback detected via /logout path');
    // The accounts server ended its session: the next sign-in may go as it decides.
    requestLoginForm(false);
    userRef.current = null;
    client.removeUser();
    cancelFallback();
    clearSignOutPending();
    patch({ user: null, isLoggingOut: false, activeNavigator: null });
    lmfLogger.log('Logout completed via OAuth callback with /logout path');
  }, [cancelFallback, client, patch]);

  const completeSignIn = useCallback(
    async (url: string) => {
      lmfLogger.log('Sign-in callback received');
      patch({ isLoading: true, activeNavigator: 'signin-callback' });
      try {
        const user = await client.processSigninCallback(url);
        userRef.current = user;
        sessionExpiredRef.current = false;
        patch({ user, error: null, sessionExpired: false });
        requestLoginForm(false);
        client.storeUser(user);
        propsRef.current.signinCallback?.(user);
        return user;
      } catch (error) {
        lmfLogger.error('Error processing signin callback:', asError(error, 'Authentication failed').message);
        recordError(error);
        if (userRef.current && !sessionExpiredRef.current) {
          lmfLogger.log('[AuthProvider] Ignoring failed signin callback: user already signed in');
        } else {
          patch({ error: asError(error, 'Authentication failed') });
        }
        return null;
      } finally {
        patch({ isLoading: false, activeNavigator: null });
      }
    },
    [client, patch],
  );

  const handleCallbackUrl = useCallback(
    (payload: unknown) => {
      let url: URL;
      try {
        url = new URL(String(payload));
      } catch {
        return;
      }
      if (url.pathname.includes('/logout')) completeSignOut();
      else void completeSignIn(url.href);
    },
    [completeSignIn, completeSignOut],
  );

  // The shell delivers the callbacks as an event.
  useEffect(() => {
    if (!native) return;
    let unlisten: (() => void) | undefined;
    let ended = false;
    listen<string>('oauth-callback', (event) => handleCallbackUrl(event.payload)).then(
      (stop) => (ended ? stop() : (unlisten = stop)),
      (error: unknown) => lmfLogger.error('Could not listen for sign-in callbacks:', error),
    );
    return () => {
      ended = true;
      unlisten?.();
    };
  }, [handleCallbackUrl, native]);

  // Start-up: once per client, also under StrictMode's second mount.
  const restoredFor = useRef<SignInClient | null>(null);
  useEffect(() => {
    if (restoredFor.current === client) return;
    restoredFor.current = client;
    void restoreStoredSession<User>({
      path: currentPath(),
      now: Date.now,
      loadStoredUser: () => client.loadUser(),
      setLoading: (isLoading) => patch({ isLoading }),
      setActiveNavigator: (activeNavigator) => patch({ activeNavigator }),
      adopt: (user) => {
        userRef.current = user;
        patch({ user, error: null });
      },
      holdForRefresh: (user) => {
        userRef.current = user;
      },
      refreshTokens,
      clearForReauth,
      keepExpired: (user) => {
        sessionExpiredRef.current = true;
        patch({ user, error: null, sessionExpired: true });
      },
      fail: (error) => {
        const failure = asError(error, 'Failed to load user');
        patch({ error: failure });
        recordError(failure);
      },
    });
  }, [clearForReauth, client, patch, refreshTokens]);

  // In a plain browser the callbacks are page loads of our own addresses.
  const browserCallbackFor = useRef<SignInClient | null>(null);
  useEffect(() => {
    if (native || browserCallbackFor.current === client) return;
    browserCallbackFor.current = client;
    const path = currentPath();
    if (path.includes('/authentication/callback')) {
      void completeSignIn(window.location.href).then((user) => {
        const returnUrl = (user?.state as { returnUrl?: unknown } | undefined)?.returnUrl;
        navigate(typeof returnUrl === 'string' && returnUrl.startsWith('/') ? returnUrl : '/', { replace: true });
      });
    } else if (path.includes('/logout')) {
      completeSignOut();
      navigate('/', { replace: true });
    }
  }, [client, completeSignIn, completeSignOut, native, navigate]);

  // Renewal lives as long as the current token.
  const expiresAt = state.user?.expires_at;
  const refreshToken = state.user?.refresh_token;
  useEffect(() => {
    if (expiresAt === undefined || !refreshToken) return;
    return startTokenRenewal<User>({ userRef, refreshTokens, onRejected: clearForReauth });
  }, [clearForReauth, expiresAt, refreshToken, refreshTokens]);

  // The offline session: every sign of the network coming back tries a refresh.
  useEffect(() => {
    if (!state.sessionExpired) return;
    let stop: (() => void) | undefined;
    let ended = false;
    void loadTransport().then((transport) => {
      if (ended) return;
      stop = watchForNetworkReturn(refreshTokens, clearForReauth, { subscribeToOnlineState: transport?.subscribeToOnlineState });
    });
    return () => {
      ended = true;
      stop?.();
    };
  }, [clearForReauth, refreshTokens, state.sessionExpired]);

  // The transport's 401 handler and token getter, while the provider is mounted.
  useEffect(() => {
    let ended = false;
    const getToken = createAccessTokenGetter<User>(userRef, refreshTokens, clearForReauth);
    const onAuthFailure = async () => {
      const outcome = await refreshTokens('401');
      if (outcome === 'rejected' || outcome === 'no-refresh-token') clearForReauth();
    };
    void loadTransport().then((transport) => {
      if (ended || !transport) return;
      transport.setOnAuthFailure(onAuthFailure);
      transport.setAccessTokenProvider(getToken);
    });
    return () => {
      ended = true;
      void loadTransport().then((transport) => {
        transport?.setOnAuthFailure(null);
        transport?.setAccessTokenProvider(null);
      });
    };
  }, [clearForReauth, refreshTokens]);

  // The store always holds the current access token.
  const accessToken = state.user?.access_token;
  useEffect(() => {
    if (accessToken) propsRef.current.store?.setAccessToken(accessToken);
  }, [accessToken]);

  useEffect(() => {
    if (!state.error) return;
    trackEvent('AuthenticationError', { message: state.error.message || 'Unknown error' });
    recordError(state.error);
  }, [state.error]);

  const resetStore = useCallback(async () => {
    try {
      await propsRef.current.store?.logout();
    } catch (error) {
      lmfLogger.error('Resetting the store failed:', error);
    }
  }, []);

  const signOut = useCallback(async () => {
    patch({ activeNavigator: 'signout-redirect', error: null, isLoggingOut: true, unsentChanges: null });
    // First of all, so that neither a closed page of the accounts server nor a restart lets this user
    // back in without the login form.
    requestLoginForm(true);
    try {
      const transport = await loadTransport();
      try {
        await transport?.clearAllTables();
      } catch (error) {
        lmfLogger.error('Failed to clear cached data during logout:', error);
      }
      // The store is emptied before the user goes, so the next render sees an empty store; the
      // reference goes before the render state, so no replay running now gets this session's token.
      await resetStore();
      userRef.current = null;
      patch({ user: null });
      client.removeUser();
      lmfLogger.log(`Signing out; the accounts server will return to ${client.config.post_logout_redirect_uri}`);
      markSignOutPending();
      cancelFallback();
      fallbackRef.current = setTimeout(() => {
        fallbackRef.current = null;
        if (!signOutPending()) return;
        clearSignOutPending();
        lmfLogger.log('Logout timeout - assuming completed');
        patch({ isLoggingOut: false, activeNavigator: null });
      }, LOGOUT_FALLBACK_MS);
      const failure = await goToAccountsServer(await client.createSignoutUrl(), native);
      if (failure !== null) {
        patch({ error: new Error(`Failed to open browser for logout: ${failure}`), isLoggingOut: false, activeNavigator: null });
      }
    } catch (error) {
      patch({ error: asError(error, 'Signout redirect failed'), activeNavigator: null, isLoggingOut: false });
      recordError(error);
    }
  }, [cancelFallback, client, native, patch, resetStore]);

  const logout = useCallback(async () => {
    const unsent = await unsentChangesBeforeSignOut(await loadTransport());
    if (unsent > 0) {
      patch({ unsentChanges: unsent });
      return;
    }
    await signOut();
  }, [patch, signOut]);

  const cancelSignOut = useCallback(() => patch({ unsentChanges: null }), [patch]);

  // A sign-in during a sign-out's wait ends the wait.
  const signedIn = state.user !== null;
  useEffect(() => {
    if (signedIn && fallbackRef.current !== null) {
      cancelFallback();
      clearSignOutPending();
      lmfLogger.log('Logout timeout cleared - user logged in successfully');
    }
  }, [cancelFallback, signedIn]);
  useEffect(() => cancelFallback, [cancelFallback]);

  // Signed out: reset the store whichever way the user was lost, and start a new sign-in by itself.
  const autoSignIn = useRef(false);
  useEffect(() => {
    const waiting = !state.user && !state.isLoading && !state.isLoggingOut && !state.error;
    if (!waiting) {
      autoSignIn.current = false;
      return;
    }
    if (autoSignIn.current) return;
    autoSignIn.current = true;
    void resetStore().then(() => lmfLogger.log('No user signed in: the store was cleared as a backup'));
    if (!triggerAuthFlow) return;
    const here = `${window.location.pathname}${window.location.search}${window.location.hash}`;
    const returnUrl = here.includes('/authentication/') || here.includes('/logout') ? '/' : here;
    void signinRedirect({ returnUrl });
  }, [resetStore, signinRedirect, state.error, state.isLoading, state.isLoggingOut, state.user, triggerAuthFlow]);

  const contextUser = useMemo(() => (accessToken ? authContextUserOf(accessToken) : null), [accessToken]);
  const authValue = useMemo<AuthContextValue>(() => ({ user: contextUser, logout }), [contextUser, logout]);
  const sessionValue = useMemo<SignInSession>(
    () => ({
      isAuthenticated: state.user !== null,
      isLoading: state.isLoading,
      error: state.error,
      sessionExpired: state.sessionExpired,
      activeNavigator: state.activeNavigator,
      isLoggingOut: state.isLoggingOut,
      unsentChanges: state.unsentChanges,
      signinRedirect,
      logout,
      confirmSignOut: signOut,
      cancelSignOut,
    }),
    [cancelSignOut, logout, signOut, signinRedirect, state],
  );

  return (
    <SignInSessionContext.Provider value={sessionValue}>
      <AuthContext.Provider value={authValue}>{props.children}</AuthContext.Provider>
    </SignInSessionContext.Provider>
  );
}
