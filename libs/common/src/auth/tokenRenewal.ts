// Proactive renewal: the tokens are refreshed a minute before the access token expires, retried with a
// widening wait when the accounts server gives no usable answer, and tried again at once on the signals
// that follow a sleeping computer waking up (timers do not run while it sleeps).
import { lmfLogger } from '../telemetry/lmfLogger';
import type { Ref, RefreshTokens, SessionTokens } from './tokenRefresh';

export const RENEW_BEFORE_EXPIRY_MS = 60_000;
export const RENEW_RETRY_DELAYS_MS = [5_000, 15_000, 30_000, 60_000] as const;

export type WakeSignal = 'focus' | 'online' | 'visible';

export interface RenewalTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface RenewalOptions<U extends SessionTokens> {
  userRef: Ref<U | null>;
  refreshTokens: RefreshTokens;
  onRejected: () => void;
  now?: () => number;
  timers?: RenewalTimers;
  /** Calls the listener on each wake signal; answers the function that stops listening. */
  subscribeWake?: (listener: (signal: WakeSignal) => void) => () => void;
}

/** The page's wake signals: window focus, the browser's online event, the document becoming visible. */
export function subscribeToWakeSignals(listener: (signal: WakeSignal) => void): () => void {
  const onFocus = () => listener('focus');
  const onOnline = () => listener('online');
  const onVisible = () => {
    if (document.visibilityState === 'visible') listener('visible');
  };
  window.addEventListener('focus', onFocus);
  window.addEventListener('online', onOnline);
  document.addEventListener('visibilitychange', onVisible);
  return () => {
    window.removeEventListener('focus', onFocus);
    window.removeEventListener('online', onOnline);
    document.removeEventListener('visibilitychange', onVisible);
  };
}

const browserTimers: RenewalTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** Starts renewing the current user's tokens; answers the function that stops it. */
export function startTokenRenewal<U extends SessionTokens>(options: RenewalOptions<U>): () => void {
  const { userRef, refreshTokens, onRejected, now = Date.now, timers = browserTimers, subscribeWake = subscribeToWakeSignals } = options;
  let stopped = false;
  let trying = false;
  let failures = 0;
  let timer: unknown;

  const renewable = (user: U | null): user is U & { expires_at: number } => !!user?.refresh_token && user.expires_at !== undefined;
  const timeLeft = (user: U & { expires_at: number }) => user.expires_at * 1000 - now();

  const arm = (delayMs: number, reason: string) => {
    if (timer !== undefined) timers.clearTimeout(timer);
    timer = timers.setTimeout(() => {
      timer = undefined;
      void attempt(reason);
    }, delayMs);
  };

  const armForCurrentToken = () => {
    const user = userRef.current;
    if (!renewable(user)) return;
    const delay = Math.max(timeLeft(user) - RENEW_BEFORE_EXPIRY_MS, 0);
    lmfLogger.log(`[AuthProvider] Scheduling silent token renewal in ${Math.round(delay / 1000)}s`);
    arm(delay, 'proactive');
  };

  const attempt = async (reason: string) => {
    if (stopped || trying) return;
    trying = true;
    if (timer !== undefined) timers.clearTimeout(timer);
    timer = undefined;
    try {
      const outcome = await refreshTokens(reason);
      if (stopped) return;
      if (outcome === 'refreshed') {
        failures = 0;
        armForCurrentToken();
      } else if (outcome === 'rejected') {
        onRejected();
      } else if (outcome === 'unavailable') {
        const delay = RENEW_RETRY_DELAYS_MS[Math.min(failures, RENEW_RETRY_DELAYS_MS.length - 1)]!;
        failures += 1;
        lmfLogger.log(`[AuthProvider] Token renewal unavailable, retrying in ${Math.round(delay / 1000)}s`);
        arm(delay, 'proactive-retry');
      }
      // 'no-refresh-token' and 'superseded': whoever changed the user starts renewal afresh.
    } finally {
      trying = false;
    }
  };

  const unsubscribe = subscribeWake((signal) => {
    const user = userRef.current;
    if (renewable(user) && timeLeft(user) <= RENEW_BEFORE_EXPIRY_MS) void attempt(`wake:${signal}`);
  });
  armForCurrentToken();

  return () => {
    stopped = true;
    if (timer !== undefined) timers.clearTimeout(timer);
    timer = undefined;
    unsubscribe();
  };
}
