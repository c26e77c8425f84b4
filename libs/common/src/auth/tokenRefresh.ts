// Refreshing the session's tokens. Refresh tokens rotate on every use, and the accounts server takes a
// spent one presented again for theft and revokes the whole grant. So: one refresh in flight for every
// caller, the newest refresh token always read afresh from the user reference, and the new tokens put
// into the reference and storage before anyone else can pick up the old ones.
import { lmfLogger } from '../telemetry/lmfLogger';

export type RefreshOutcome = 'refreshed' | 'rejected' | 'unavailable' | 'no-refresh-token' | 'superseded';

/** What the token machinery needs of a signed-in user (the OIDC client's user has these members). */
export interface SessionTokens {
  access_token: string;
  refresh_token?: string;
  /** Seconds since the epoch; absent: never expires. */
  expires_at?: number;
}

export interface Ref<T> {
  current: T;
}

export type RefreshTokens = (reason: string) => Promise<RefreshOutcome>;

/** Only the accounts server's definite refusal of the refresh token ends a session. */
export function isRefreshTokenRejected(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { error?: unknown }).error === 'invalid_grant';
}

/**
 * `request` sends the refresh for the given user and answers the new user; `commit` stores the new user
 * (reference first, then storage, then render state).
 */
export function createTokenRefresher<U extends SessionTokens>(
  userRef: Ref<U | null>,
  inFlight: Ref<Promise<RefreshOutcome> | null>,
  request: (user: U) => Promise<U>,
  commit: (user: U) => void,
): RefreshTokens {
  return (reason) => {
    if (inFlight.current) {
      lmfLogger.log(`[AuthProvider] Refresh already in flight, joining it (${reason})`);
      return inFlight.current;
    }
    const run = async (): Promise<RefreshOutcome> => {
      const user = userRef.current;
      if (!user?.refresh_token) return 'no-refresh-token';
      lmfLogger.log(`[AuthProvider] Refreshing tokens (${reason})`);
      try {
        const refreshed = await request(user);
        if (userRef.current !== user) {
          lmfLogger.log(`[AuthProvider] Discarding refresh result, user changed (${reason})`);
          return 'superseded';
        }
        commit(refreshed);
        lmfLogger.log(`[AuthProvider] Token refresh succeeded (${reason})`);
        return 'refreshed';
      } catch (error) {
        if (userRef.current !== user) return 'superseded';
        if (isRefreshTokenRejected(error)) {
          lmfLogger.warn(`[AuthProvider] Refresh token rejected by server (${reason}):`, describe(error));
          return 'rejected';
        }
        lmfLogger.warn(`[AuthProvider] Token endpoint gave no usable answer (${reason}):`, describe(error));
        return 'unavailable';
      }
    };
    const flight = run().finally(() => {
      if (inFlight.current === flight) inFlight.current = null;
    });
    inFlight.current = flight;
    return flight;
  };
}

// Errors of the token endpoint carry the request's form (with the refresh token): log only their text.
function describe(error: unknown): string {
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return String(error);
}

export const MIN_TOKEN_LIFE_MS = 30_000;

/**
 * The transport's token getter: a usable access token, refreshed first when it has less than
 * `minLifeMs` left, or null when signed out or the token has run out.
 */
export function createAccessTokenGetter<U extends SessionTokens>(
  userRef: Ref<U | null>,
  refreshTokens: RefreshTokens,
  onRejected: () => void,
  now: () => number = Date.now,
  minLifeMs = MIN_TOKEN_LIFE_MS,
): () => Promise<string | null> {
  const lifeLeft = (user: U) => (user.expires_at === undefined ? Infinity : user.expires_at * 1000 - now());
  return async () => {
    let user = userRef.current;
    if (!user?.access_token) return null;
    if (lifeLeft(user) < minLifeMs && user.refresh_token) {
      const outcome = await refreshTokens('offline-queue');
      if (outcome === 'rejected') {
        onRejected();
        return null;
      }
      user = userRef.current;
      if (!user?.access_token) return null;
    }
    return lifeLeft(user) > 0 ? user.access_token : null;
  };
}
