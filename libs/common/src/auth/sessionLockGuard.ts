// The duplicate-page guard. A duplicated tab (or a window opened as a copy) starts with a copy of the
// original's session storage; two pages sharing the sign-out entries could end each other's sessions
// and, worse, both refresh one rotating refresh token. A page that finds the lock of a page still open
// starts with empty session storage instead.
import { lmfLogger } from '../telemetry/lmfLogger';

export const SESSION_LOCK_KEY = '__lock';

let guarded = false;

/** Runs once per page, when the sign-in module loads. */
export function sessionLockGuard(target: Window = window): void {
  if (guarded) return;
  guarded = true;
  try {
    const release = () => {
      try {
        target.sessionStorage.removeItem(SESSION_LOCK_KEY);
      } catch {
        // Storage may be gone during unload.
      }
    };
    target.addEventListener('unload', release);
    target.addEventListener('pagehide', release);
    // A sign-in callback page still needs the pending request's state.
    if (target.sessionStorage.getItem(SESSION_LOCK_KEY) !== null && !target.location.pathname.includes('/authentication/')) {
      target.sessionStorage.clear();
      lmfLogger.warn('Found a lock in session storage. The storage was cleared.');
    }
    target.sessionStorage.setItem(SESSION_LOCK_KEY, '1');
  } catch {
    // No session storage: nothing to guard.
  }
}

/** For tests: let the guard run again. */
export function resetSessionLockGuardForTests(): void {
  guarded = false;
}
