// The page's one online flag. Real requests decide it: an answer of any kind means online, and only a
// failed probe of the accounts server means offline, so a lost connection is told apart from a server
// that refuses, and the operating system's own network flag is never trusted.
import { buildSetting } from '@lumenleaf/common/settings';
import { lmfLogger } from '@lumenleaf/common/logger';
import { adaptiveFetch } from '../transport/adaptiveFetch';

const PROBE_THROTTLE_MS = 5_000;
const PROBE_TIME_LIMIT_MS = 5_000;

let online = true;
const listeners = new Set<(online: boolean) => void>();
let authorityUrl: string | undefined;
let throttledProbeRunning = false;
let lastThrottledProbeAt = 0;

export function setOidcAuthorityUrl(url: string): void {
  authorityUrl = url;
}

export function getIsOnline(): boolean {
  return online;
}

export const checkIsOnlineNative = getIsOnline;

function tell(listener: (online: boolean) => void, value: boolean): void {
  try {
    listener(value);
  } catch (error) {
    lmfLogger.error('Error in online state listener:', error);
  }
}

export function setOnlineState(next: boolean): void {
  if (next === online) return;
  online = next;
  for (const listener of [...listeners]) tell(listener, next);
}

export function subscribeToOnlineState(listener: (online: boolean) => void): () => void {
  listeners.add(listener);
  tell(listener, online);
  return () => {
    listeners.delete(listener);
  };
}

function probeUrl(): string {
  const authority = authorityUrl ?? buildSetting('ACCOUNTS_AUTHORITY') ?? '';
  return `${authority.replace(/\/+$/, '')}/.well-known/openid-configuration`;
}

/** Any answer of the accounts server, whatever its status, means online. */
async function probe(): Promise<boolean> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), PROBE_TIME_LIMIT_MS);
  try {
    await adaptiveFetch(probeUrl(), { method: 'HEAD', signal: controller.signal });
    return true;
  } catch {
    return false;
  } finally {
    clearTimeout(timer);
  }
}

/** The probe now, without throttle, for a user's explicit "check connection". */
export async function verifyOnlineStatus(): Promise<boolean> {
  const result = await probe();
  setOnlineState(result);
  return result;
}

/**
 * The probe after a request failed without an answer: at most one every 5 s, one at a time, and none
 * once offline (then only a success or an explicit check brings the flag back).
 */
export async function verifyOfflineStatus(): Promise<void> {
  if (!online) return;
  const elapsed = Date.now() - lastThrottledProbeAt;
  if (elapsed < PROBE_THROTTLE_MS) {
    lmfLogger.debug('[Online State] Verification throttled, last check was', elapsed, 'ms ago');
    return;
  }
  if (throttledProbeRunning) return;
  throttledProbeRunning = true;
  lastThrottledProbeAt = Date.now();
  try {
    setOnlineState(await probe());
  } finally {
    throttledProbeRunning = false;
  }
}

/** For callers outside the transport (the document loader) whose own request failed like a network failure. */
export function reportNetworkError(): void {
  void verifyOfflineStatus();
}

/**
 * Feeds the window's network events into the flag, so everything that shows the flag follows them both
 * ways. `offline`: no request can get out, so the flag turns false at once. `online`: a probe, since a
 * network coming up says nothing yet of the school's proxy or the accounts server. Answers a function
 * that stops following.
 */
export function followWindowConnectivity(target: EventTarget = window): () => void {
  const goOffline = () => setOnlineState(false);
  const checkOnline = () => void verifyOnlineStatus();
  target.addEventListener('offline', goOffline);
  target.addEventListener('online', checkOnline);
  return () => {
    target.removeEventListener('offline', goOffline);
    target.removeEventListener('online', checkOnline);
  };
}

