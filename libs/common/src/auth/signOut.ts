// What a sign-out keeps in session storage while the system browser ends the accounts session, the
// request for the login form that outlives a sign-out the accounts server never confirmed, and the check
// of changes made offline that a sign-out would throw away.
import type { PageTransport } from '../platform/pageTransport';
import { lmfLogger } from '../telemetry/lmfLogger';

export const LOGOUT_IN_PROGRESS_KEY = 'logout_in_progress';
export const LOGOUT_TIMESTAMP_KEY = 'logout_timestamp';
/** After this long without the browser coming back, the sign-out counts as complete. */
export const LOGOUT_FALLBACK_MS = 30_000;

function session(): Storage | undefined {
  try {
    return window.sessionStorage;
  } catch {
    return undefined;
  }
}

/**
 * When "true" in local storage, the next sign-in asks the accounts server for its login form
 * (`prompt=login`). A sign-out sets it as it starts: until the accounts server sends the browser back to
 * "/logout", its session in the browser may still be alive (the user closed that page, or the program
 * ended while waiting), and on a shared computer the next sign-in would let the previous user straight
 * back in. Local storage, so a restart keeps it; the sign-out's return or a completed sign-in clears it.
 */
export const FORCE_LOGIN_KEY = 'lmf_force_login_prompt';

export function loginFormRequested(): boolean {
  try {
    return window.localStorage.getItem(FORCE_LOGIN_KEY) === 'true';
  } catch {
    return false;
  }
}

export function requestLoginForm(requested: boolean): void {
  try {
    if (requested) window.localStorage.setItem(FORCE_LOGIN_KEY, 'true');
    else window.localStorage.removeItem(FORCE_LOGIN_KEY);
  } catch {
    // Storage that cannot be written: the sign-in goes as the accounts server decides.
  }
}

export function markSignOutPending(now = Date.now()): void {
  session()?.setItem(LOGOUT_IN_PROGRESS_KEY, 'true');
  session()?.setItem(LOGOUT_TIMESTAMP_KEY, String(now));
}

/** Whether a sign-out started by this page is waiting for the accounts server's callback. */
export function signOutPending(): boolean {
  return session()?.getItem(LOGOUT_IN_PROGRESS_KEY) === 'true';
}

export function clearSignOutPending(): void {
  session()?.removeItem(LOGOUT_IN_PROGRESS_KEY);
  session()?.removeItem(LOGOUT_TIMESTAMP_KEY);
}

/**
 * How many changes made offline would be lost by signing out now: when online, the queue is sent first,
 * so only what the server did not take counts. Zero without a transport that keeps such a queue.
 */
export async function unsentChangesBeforeSignOut(transport: PageTransport | undefined): Promise<number> {
  if (!transport?.countPendingChanges) return 0;
  try {
    let count = await transport.countPendingChanges();
    if (count > 0 && transport.replayPendingChanges && transport.getIsOnline()) {
      await transport.replayPendingChanges();
      count = await transport.countPendingChanges();
    }
    return count;
  } catch (error) {
    // The queue cannot be read: treat its changes as at risk, so the user decides.
    lmfLogger.warn('Could not check the offline changes before signing out:', error);
    return Number.POSITIVE_INFINITY;
  }
}
