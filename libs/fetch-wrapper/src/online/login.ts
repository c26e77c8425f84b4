// What the sign-in layer hands the transport: a getter of the current access token and the handler of
// an authentication failure. The token is asked afresh before every retry and every replayed change,
// never remembered, because a long queue or a slow connection can outlast one.
import { lmfLogger } from '@lumenleaf/common/logger';
import { extractUserIdFromAuthHeader } from '../transport/headers';
import { verifyOnlineStatus } from './onlineState';

/** The login a request is sent under: the full Authorization value and the user it names. */
export interface ReplayLogin {
  authorization: string;
  userId: string;
}

export type AccessTokenProvider = () => Promise<string | null | undefined>;

let onAuthFailure: (() => void) | null = null;
let accessTokenProvider: AccessTokenProvider | null = null;

export function setOnAuthFailure(callback: (() => void) | null): void {
  onAuthFailure = callback;
}

export function setAccessTokenProvider(provider: AccessTokenProvider | null): void {
  accessTokenProvider = provider;
}

export async function currentLogin(): Promise<ReplayLogin | null> {
  const provider = accessTokenProvider;
  if (!provider) return null;
  let token: unknown;
  try {
    token = await provider();
  } catch (error) {
    lmfLogger.warn('[fetch-wrapper] Access token provider failed:', error);
    return null;
  }
  if (typeof token !== 'string' || token === '') return null;
  const authorization = token.startsWith('Bearer ') ? token : `Bearer ${token}`;
  const userId = extractUserIdFromAuthHeader({ Authorization: authorization });
  return userId ? { authorization, userId } : null;
}

/**
 * Tells the sign-in layer that the server refused the token, but only once the accounts server
 * answers: a user who is offline is never sent to sign in.
 */
export async function notifyAuthFailure(): Promise<void> {
  if (!onAuthFailure) return;
  const reachable = await verifyOnlineStatus();
  const callback = onAuthFailure;
  if (!reachable || !callback) return;
  lmfLogger.log('[fetch-wrapper] Notifying auth failure (401, confirmed online)');
  callback();
}
