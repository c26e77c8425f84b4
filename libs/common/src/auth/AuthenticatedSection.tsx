// The sign-in gate: its children while a user is signed in (with the session-expired dialog over them
// while an expired user is kept for offline work), and the signed-out screens otherwise.
import { LoadingIcon, SignInProvider } from '@lumenleaf/component-library';
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  Button,
} from '@lumenleaf/design-system';
import { useCallback, useEffect, useState, type ReactNode } from 'react';
import { brandName, getSubdomainAssets } from '../branding/branding';
import { MANUAL_ACTION_DELAY_MS, signedOutStage } from './signedOutStages';
import { useSignInSession } from './useLumenleafAuth';

/** Set by "Continue working": the dialog stays away for the life of the page. */
let sessionExpiredDismissed = false;

/** For tests: a new page. */
export function resetSessionExpiredDialogForTests(): void {
  sessionExpiredDismissed = false;
}

function BrandFrame({ children }: { children: ReactNode }) {
  const brand = getSubdomainAssets();
  return (
    <div
      data-testid="sign-in-gate"
      className="lumenleaf-ui lmf-flex lmf-min-h-screen lmf-w-full lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-4 lmf-bg-gray-100 lmf-p-6 lmf-text-center"
    >
      <img src={brand.logo} alt="" className="lmf-max-h-16 lmf-max-w-48" />
      <p className="lmf-text-lg lmf-font-semibold">{brandName()}</p>
      {children}
    </div>
  );
}

function Spinner() {
  return (
    <div className="lmf-relative lmf-h-14 lmf-w-14">
      <LoadingIcon loading size="sm" />
    </div>
  );
}

/** Offers the manual action after the first delay, or the stage's delay, whichever comes first. */
function useManualActionOffered(signedIn: boolean, isLoading: boolean, isLoggingOut: boolean, stageDelayMs: number): boolean {
  const [early, setEarly] = useState(false);
  const [staged, setStaged] = useState(false);
  const idle = !signedIn && !isLoading && !isLoggingOut;
  const waiting = !signedIn && !isLoading;
  useEffect(() => {
    setEarly(false);
    if (!idle) return;
    const timer = setTimeout(() => setEarly(true), MANUAL_ACTION_DELAY_MS);
    return () => clearTimeout(timer);
  }, [idle]);
  useEffect(() => {
    setStaged(false);
    if (!waiting) return;
    const timer = setTimeout(() => setStaged(true), stageDelayMs);
    return () => clearTimeout(timer);
  }, [waiting, stageDelayMs]);
  return (early && idle) || (staged && waiting);
}

function SessionExpiredDialog({ onSignIn }: { onSignIn: () => void }) {
  const [dismissed, setDismissed] = useState(sessionExpiredDismissed);
  const dismiss = () => {
    sessionExpiredDismissed = true;
    setDismissed(true);
  };
  return (
    <AlertDialog open={!dismissed}>
      <AlertDialogContent className="lumenleaf-ui lumenleaf-ui-reset">
        <AlertDialogHeader>
          <AlertDialogTitle>Your session has expired.</AlertDialogTitle>
          <AlertDialogDescription>
            We couldn't reach the sign-in server to renew it. You can keep working with content already on this device, or sign in
            again once you're back online.
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel onClick={dismiss}>Continue working</AlertDialogCancel>
          {/* The dialog stays until the new sign-in succeeds. */}
          <Button onClick={onSignIn}>Sign in again</Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

function UnsentChangesDialog({ count, onSignOut, onStay }: { count: number; onSignOut: () => void; onStay: () => void }) {
  const what = Number.isFinite(count) ? `${count} ${count === 1 ? 'change' : 'changes'} you made offline` : 'Changes you made offline';
  return (
    <AlertDialog open onOpenChange={(open) => !open && onStay()}>
      <AlertDialogContent className="lumenleaf-ui lumenleaf-ui-reset">
        <AlertDialogHeader>
          <AlertDialogTitle>Sign out and lose your offline changes?</AlertDialogTitle>
          <AlertDialogDescription>
            {what} have not reached the server yet. Stay signed in and go back online to save them, or sign out and lose them.
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel onClick={onStay}>Stay signed in</AlertDialogCancel>
          <Button variant="destructive" onClick={onSignOut}>
            Sign out anyway
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

export function AuthenticatedSection({ children }: { children?: ReactNode }) {
  const session = useSignInSession();
  const { isAuthenticated, isLoading, isLoggingOut, activeNavigator, error, sessionExpired, unsentChanges } = session;
  const stage = signedOutStage(isLoggingOut, activeNavigator);
  const offered = useManualActionOffered(isAuthenticated, isLoading, isLoggingOut, stage.delayMs);
  const signIn = useCallback(() => void session.signinRedirect(), [session]);

  if (isAuthenticated) {
    return (
      <SignInProvider signIn={signIn}>
        {children}
        {sessionExpired && <SessionExpiredDialog onSignIn={signIn} />}
        {unsentChanges !== null && (
          <UnsentChangesDialog count={unsentChanges} onSignOut={() => void session.confirmSignOut()} onStay={session.cancelSignOut} />
        )}
      </SignInProvider>
    );
  }
  if (error) {
    return (
      <BrandFrame>
        <p>You must log in to see your content</p>
        <Button onClick={signIn}>Try Again</Button>
      </BrandFrame>
    );
  }
  if (offered) {
    const act = stage.action === 'sign-out' ? () => void session.confirmSignOut() : signIn;
    return (
      <BrandFrame>
        <Spinner />
        <p>Taking too long? {stage.actionLabel} manually below.</p>
        <Button onClick={act}>{stage.actionLabel}</Button>
      </BrandFrame>
    );
  }
  return (
    <BrandFrame>
      <Spinner />
      <p>{stage.message}</p>
    </BrandFrame>
  );
}
