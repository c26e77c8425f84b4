import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lmfLogger } from '../telemetry/lmfLogger';
import { SignInSessionContext, type SignInSession } from './AuthProvider';
import { AuthenticatedSection, resetSessionExpiredDialogForTests } from './AuthenticatedSection';
import { resetSessionLockGuardForTests, sessionLockGuard } from './sessionLockGuard';
import { restoreStoredSession, watchForNetworkReturn, type RestoreSteps } from './sessionRules';
import type { RefreshOutcome, SessionTokens } from './tokenRefresh';
import { testTransport } from '../platform/testTransport';
import { unsentChangesBeforeSignOut } from './signOut';

const NOW = Date.UTC(2025, 2, 3, 9, 0, 0);
const stored = (secondsLeft: number): SessionTokens => ({ access_token: 'at', refresh_token: 'rt', expires_at: NOW / 1000 + secondsLeft });

beforeEach(() => lmfLogger.updateConfig({ level: 'NONE' }));
afterEach(() => {
  lmfLogger.updateConfig({ level: 'INFO' });
  vi.useRealTimers();
});

describe('restoring the stored session at start', () => {
  function steps(user: SessionTokens | null, outcome: RefreshOutcome, path = '/') {
    const log: string[] = [];
    const refreshTokens = vi.fn(async () => outcome);
    const record: RestoreSteps<SessionTokens> = {
      path,
      now: () => NOW,
      loadStoredUser: () => user,
      setLoading: (loading) => log.push(`loading ${loading}`),
      setActiveNavigator: (navigator) => log.push(`navigator ${navigator}`),
      adopt: () => log.push('adopt'),
      holdForRefresh: () => log.push('hold'),
      refreshTokens,
      clearForReauth: () => log.push('clear for sign-in'),
      keepExpired: () => log.push('keep expired'),
      fail: (error) => log.push(`fail ${String(error)}`),
    };
    return { record, log, refreshTokens };
  }

  it.each<[string, SessionTokens | null, RefreshOutcome, string[]]>([
    ['no stored user: nothing to restore', null, 'refreshed', ['loading true', 'navigator null', 'loading false']],
    ['a valid token: adopted, no refresh', stored(600), 'refreshed', ['loading true', 'adopt', 'navigator null', 'loading false']],
    [
      'an expired token refreshed',
      stored(-3600),
      'refreshed',
      ['loading true', 'navigator token-refresh', 'hold', 'navigator null', 'loading false'],
    ],
    [
      'an expired token, server unreachable: kept for offline use',
      stored(-3600),
      'unavailable',
      ['loading true', 'navigator token-refresh', 'hold', 'keep expired', 'navigator null', 'loading false'],
    ],
    [
      'an expired token, refresh token revoked: a new sign-in',
      stored(-3600),
      'rejected',
      ['loading true', 'navigator token-refresh', 'hold', 'clear for sign-in', 'navigator null', 'loading false'],
    ],
  ])('%s', async (_case, user, outcome, expected) => {
    const { record, log, refreshTokens } = steps(user, outcome);
    await restoreStoredSession(record);
    expect(log).toEqual(expected);
    if (expected.includes('hold')) expect(refreshTokens).toHaveBeenCalledWith('startup');
    else expect(refreshTokens).not.toHaveBeenCalled();
  });

  it.each(['/authentication/callback', '/logout'])('leaves %s to its callback', async (path) => {
    const { record, log } = steps(stored(-10), 'refreshed', path);
    await restoreStoredSession(record);
    expect(log).toEqual(['loading false']);
  });
});

describe('the offline session', () => {
  it('tries on every sign of the network but the transport’s first report, and ends only on a refusal', async () => {
    const outcomes: RefreshOutcome[] = ['unavailable', 'unavailable', 'rejected'];
    const refreshTokens = vi.fn(async (_reason: string) => outcomes.shift()!);
    const onRejected = vi.fn();
    let report: (online: boolean) => void = () => {};
    const stop = watchForNetworkReturn(refreshTokens, onRejected, {
      subscribeToOnlineState: (listener) => {
        report = listener;
        listener(false);
        return () => {};
      },
    });
    report(true);
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => expect(refreshTokens).toHaveBeenCalledTimes(2));
    expect(onRejected).not.toHaveBeenCalled();
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.waitFor(() => expect(onRejected).toHaveBeenCalledOnce());
    expect(refreshTokens.mock.calls.map(([reason]) => reason)).toEqual([
      'back-online:fetch-wrapper',
      'back-online:window.online',
      'back-online:foreground',
    ]);
    stop();
    window.dispatchEvent(new Event('online'));
    expect(refreshTokens).toHaveBeenCalledTimes(3);
  });
});

describe('the duplicate-page guard', () => {
  afterEach(() => {
    sessionStorage.clear();
    resetSessionLockGuardForTests();
  });

  it.each([
    ['a copy of an open page starts with empty session storage', '/', true, null],
    ['a sign-in callback page keeps it', '/authentication/callback', true, 'pending'],
    ['a first page keeps it', '/', false, 'pending'],
  ])('%s', (_case, path, locked, left) => {
    window.history.replaceState(null, '', path);
    resetSessionLockGuardForTests();
    if (locked) sessionStorage.setItem('__lock', '1');
    sessionStorage.setItem('logout_in_progress', 'pending');
    sessionLockGuard();
    expect(sessionStorage.getItem('logout_in_progress')).toBe(left);
    expect(sessionStorage.getItem('__lock')).toBe('1');
    window.dispatchEvent(new Event('pagehide'));
    expect(sessionStorage.getItem('__lock')).toBeNull();
    window.history.replaceState(null, '', '/');
  });
});

describe('the signed-out screens', () => {
  const session = (change: Partial<SignInSession>): SignInSession => ({
    isAuthenticated: false,
    isLoading: false,
    error: null,
    sessionExpired: false,
    activeNavigator: null,
    isLoggingOut: false,
    unsentChanges: null,
    signinRedirect: vi.fn(async () => {}),
    logout: vi.fn(async () => {}),
    confirmSignOut: vi.fn(async () => {}),
    cancelSignOut: vi.fn(),
    ...change,
  });
  const show = (value: SignInSession) =>
    render(
      <SignInSessionContext.Provider value={value}>
        <AuthenticatedSection>
          <p>the library</p>
        </AuthenticatedSection>
      </SignInSessionContext.Provider>,
    );

  afterEach(() => resetSessionExpiredDialogForTests());

  it.each<[string, Partial<SignInSession>, string, number, string]>([
    ['signing out', { isLoggingOut: true, activeNavigator: 'signout-redirect' }, 'Logging out...', 2_000, 'Retry Logout'],
    ['waiting for the browser', { activeNavigator: 'signin-redirect' }, 'Redirecting to sign in...', 3_000, 'Open Sign In'],
    ['nothing under way', {}, 'Redirecting to sign in...', 3_000, 'Sign In'],
  ])('%s: the message, then the manual way out after its delay', async (_case, change, message, delay, action) => {
    vi.useFakeTimers();
    show(session(change));
    expect(screen.getByText(message)).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(delay - 10));
    expect(screen.queryByRole('button', { name: action })).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(screen.getByText(`Taking too long? ${action} manually below.`)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: action })).toBeInTheDocument();
  });

  it('offers nothing while a callback is processed', async () => {
    vi.useFakeTimers();
    show(session({ isLoading: true, activeNavigator: 'signin-callback' }));
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(screen.getByText('Verifying user...')).toBeInTheDocument();
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('shows the error screen with a way to try again', () => {
    const value = session({ error: new Error('Authentication failed') });
    show(value);
    expect(screen.getByText('You must log in to see your content')).toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Try Again' }).click());
    expect(value.signinRedirect).toHaveBeenCalled();
  });

  it('shows the session-expired dialog over the library once: "Continue working" hides it for the page’s life', () => {
    const view = show(session({ isAuthenticated: true, sessionExpired: true }));
    expect(screen.getByText('the library')).toBeInTheDocument();
    expect(screen.getByText('Your session has expired.')).toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Continue working' }).click());
    expect(screen.queryByText('Your session has expired.')).toBeNull();
    view.unmount();
    show(session({ isAuthenticated: true, sessionExpired: true }));
    expect(screen.queryByText('Your session has expired.')).toBeNull();
  });

  it('asks before a sign-out would lose offline changes', () => {
    const value = session({ isAuthenticated: true, unsentChanges: 2 });
    show(value);
    expect(screen.getByText(/2 changes you made offline have not reached the server yet/)).toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Sign out anyway' }).click());
    expect(value.confirmSignOut).toHaveBeenCalled();
  });
});

describe('offline changes before a sign-out', () => {
  it.each([
    ['no change queue', undefined, true, [], 0],
    ['nothing queued', [0], true, [], 0],
    ['online: sent first, nothing lost', [3, 0], true, ['replay'], 0],
    ['online: the server kept one back', [3, 1], true, ['replay'], 1],
    ['offline: all would be lost', [3], false, [], 3],
  ])('%s', async (_case, counts, online, calls, lost) => {
    const log: string[] = [];
    const transport = counts
      ? testTransport({
          getIsOnline: () => online,
          countPendingChanges: async () => counts.shift()!,
          replayPendingChanges: async () => void log.push('replay'),
        })
      : testTransport();
    expect(await unsentChangesBeforeSignOut(transport)).toBe(lost);
    expect(log).toEqual(calls);
  });
});
