// What the signed-out screens say while the session is on its way somewhere, and the manual way out they
// offer when it takes too long.
import type { ActiveNavigator } from './sessionRules';

export interface SignedOutStage {
  message: string;
  actionLabel: string;
  /** What the manual action does. */
  action: 'sign-out' | 'sign-in';
  /** How long after the stage begins the manual action is offered. */
  delayMs: number;
}

export function signedOutStage(isLoggingOut: boolean, activeNavigator: ActiveNavigator): SignedOutStage {
  if (isLoggingOut || activeNavigator === 'signout-redirect') {
    return { message: 'Logging out...', actionLabel: 'Retry Logout', action: 'sign-out', delayMs: 2_000 };
  }
  switch (activeNavigator) {
    case 'signin-redirect':
      return { message: 'Redirecting to sign in...', actionLabel: 'Open Sign In', action: 'sign-in', delayMs: 3_000 };
    case 'signin-callback':
      return { message: 'Verifying user...', actionLabel: 'Retry Verification', action: 'sign-in', delayMs: 5_000 };
    case 'token-refresh':
      return { message: 'Verifying user...', actionLabel: 'Sign In', action: 'sign-in', delayMs: 5_000 };
    default:
      return { message: 'Redirecting to sign in...', actionLabel: 'Sign In', action: 'sign-in', delayMs: 3_000 };
  }
}

/** The first offer comes this long after nobody is signed in and nothing is loading or signing out. */
export const MANUAL_ACTION_DELAY_MS = 3_000;
