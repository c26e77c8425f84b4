// The rules of the session's life around the tokens: restoring the stored user when the page starts,
// and, while an expired user is kept for offline reading, trying again on every sign that the network is
// back. Offline means keep working; only a definite refusal while online means signing in again.
import { lmfLogger } from '../telemetry/lmfLogger';
import type { RefreshTokens, SessionTokens } from './tokenRefresh';

export type ActiveNavigator = 'signin-redirect' | 'signin-callback' | 'token-refresh' | 'signout-redirect' | null;

export interface RestoreSteps<U extends SessionTokens> {
  path: string;
  now(): number;
  loadStoredUser(): U | null;
  setLoading(loading: boolean): void;
  setActiveNavigator(navigator: ActiveNavigator): void;
  /** The user becomes the signed-in user: reference first, then render state; the error is cleared. */
  adopt(user: U): void;
  /** Puts the user into the reference only, for the refresh to read its token. */
  holdForRefresh(user: U): void;
  refreshTokens: RefreshTokens;
  clearForReauth(): void;
  /** Keeps the expired user signed in for offline use (render state, error cleared, session expired). */
  keepExpired(user: U): void;
  fail(error: unknown): void;
}

/** Runs once per sign-in client: each run may refresh, and two refreshes of one token revoke the grant. */
export async function restoreStoredSession<U extends SessionTokens>(steps: RestoreSteps<U>): Promise<void> {
  if (steps.path.includes('/authentication/callback') || steps.path.includes('/logout')) {
    steps.setLoading(false);
    return;
  }
  steps.setLoading(true);
  try {
    const stored = steps.loadStoredUser();
    if (!stored) {
      lmfLogger.log('No stored user found');
      return;
    }
    if (stored.expires_at !== undefined && stored.expires_at * 1000 > steps.now()) {
      steps.adopt(stored);
      return;
    }
    lmfLogger.log('Token expired, attempting refresh');
    steps.setActiveNavigator('token-refresh');
    steps.holdForRefresh(stored);
    const outcome = await steps.refreshTokens('startup');
    if (outcome === 'rejected') {
      steps.clearForReauth();
    } else if (outcome === 'unavailable' || outcome === 'no-refresh-token') {
      steps.keepExpired(stored);
      lmfLogger.log('The accounts server could not renew the session; the expired user stays for offline access');
    }
  } catch (error) {
    steps.fail(error ?? new Error('Failed to load user'));
  } finally {
    steps.setActiveNavigator(null);
    steps.setLoading(false);
  }
}

export interface NetworkReturnSignals {
  /** The transport's online state: called at once with the current flag, then on each change. */
  subscribeToOnlineState?: (listener: (online: boolean) => void) => () => void;
  target?: Window;
}

/**
 * While the offline session lasts: every sign that the network is back tries a refresh. Only a refusal
 * ends the session; "unavailable" waits for the next sign (or the renewal timer). Answers the stopper.
 */
export function watchForNetworkReturn(refreshTokens: RefreshTokens, onRejected: () => void, signals: NetworkReturnSignals = {}): () => void {
  const target = signals.target ?? window;
  let stopped = false;
  const retry = (source: string) => {
    void refreshTokens(`back-online:${source}`).then((outcome) => {
      if (!stopped && outcome === 'rejected') onRejected();
    });
  };
  let first = true;
  const unsubscribe = signals.subscribeToOnlineState?.((online) => {
    // The first call only reports the state the start-up has just tried with.
    if (first) {
      first = false;
      return;
    }
    if (online) retry('fetch-wrapper');
  });
  const onOnline = () => retry('window.online');
  const onVisible = () => {
    if (target.document.visibilityState === 'visible') retry('foreground');
  };
  target.addEventListener('online', onOnline);
  target.document.addEventListener('visibilitychange', onVisible);
  return () => {
    stopped = true;
    unsubscribe?.();
    target.removeEventListener('online', onOnline);
    target.document.removeEventListener('visibilitychange', onVisible);
  };
}
