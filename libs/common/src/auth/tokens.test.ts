import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { lmfLogger } from '../telemetry/lmfLogger';
import { createAccessTokenGetter, createTokenRefresher, isRefreshTokenRejected, type RefreshOutcome, type Ref, type SessionTokens } from './tokenRefresh';
import { startTokenRenewal, type WakeSignal } from './tokenRenewal';

const START = Date.UTC(2025, 2, 3, 9, 0, 0);
const userExpiringIn = (seconds: number, refresh = 'rt-1'): SessionTokens => ({
  access_token: `at-${seconds}`,
  refresh_token: refresh,
  expires_at: Math.floor(START / 1000) + seconds,
});
const invalidGrant = Object.assign(new Error('grant request is invalid'), { error: 'invalid_grant' });
const serverError = Object.assign(new Error('server_error'), { error: 'server_error' });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
  lmfLogger.updateConfig({ level: 'NONE' });
});
afterEach(() => {
  vi.useRealTimers();
  lmfLogger.updateConfig({ level: 'INFO' });
});

function refresherWith(user: SessionTokens | null, request: (user: SessionTokens) => Promise<SessionTokens>) {
  const userRef: Ref<SessionTokens | null> = { current: user };
  const inFlight: Ref<Promise<RefreshOutcome> | null> = { current: null };
  const commits: SessionTokens[] = [];
  const refreshTokens = createTokenRefresher(userRef, inFlight, request, (next) => {
    userRef.current = next;
    commits.push(next);
  });
  return { userRef, inFlight, commits, refreshTokens };
}

describe('isRefreshTokenRejected', () => {
  it.each([
    [invalidGrant, true],
    [serverError, false],
    [{ error: 'temporarily_unavailable' }, false],
    [new TypeError('Failed to fetch'), false],
    [null, false],
  ])('%s → %s', (error, rejected) => {
    expect(isRefreshTokenRejected(error)).toBe(rejected);
  });
});

describe('the single-flight refresher', () => {
  it('sends one request for callers that ask at the same moment, and all share its outcome', async () => {
    const request = vi.fn(async () => userExpiringIn(3600, 'rt-2'));
    const { refreshTokens, commits, inFlight } = refresherWith(userExpiringIn(10), request);
    const outcomes = await Promise.all([refreshTokens('401'), refreshTokens('proactive'), refreshTokens('offline-queue')]);
    expect(outcomes).toEqual(['refreshed', 'refreshed', 'refreshed']);
    expect(request).toHaveBeenCalledOnce();
    expect(commits.map((user) => user.refresh_token)).toEqual(['rt-2']);
    expect(inFlight.current).toBeNull();
  });

  it('reads the newest refresh token for each refresh, never an earlier copy', async () => {
    let issued = 1;
    const request = vi.fn(async (user: SessionTokens) => ({ ...userExpiringIn(3600), refresh_token: `rt-${++issued}`, sent: user.refresh_token }));
    const { refreshTokens } = refresherWith(userExpiringIn(10), request);
    await refreshTokens('proactive');
    await refreshTokens('proactive');
    expect(request.mock.calls.map(([user]) => user.refresh_token)).toEqual(['rt-1', 'rt-2']);
  });

  it.each<[string, SessionTokens | null, () => Promise<SessionTokens>, RefreshOutcome]>([
    ['invalid_grant ends the session', userExpiringIn(10), async () => Promise.reject(invalidGrant), 'rejected'],
    ['503 server_error keeps it', userExpiringIn(10), async () => Promise.reject(serverError), 'unavailable'],
    ['a network failure keeps it', userExpiringIn(10), async () => Promise.reject(new TypeError('Failed to fetch')), 'unavailable'],
    ['no refresh token', { access_token: 'at' }, async () => userExpiringIn(3600), 'no-refresh-token'],
    ['nobody signed in', null, async () => userExpiringIn(3600), 'no-refresh-token'],
  ])('%s', async (_case, user, request, outcome) => {
    const { refreshTokens, commits } = refresherWith(user, request);
    expect(await refreshTokens('401')).toBe(outcome);
    expect(commits).toEqual([]);
  });

  it('drops the answer when the user signed out while it was in flight', async () => {
    let answer!: (user: SessionTokens) => void;
    const { refreshTokens, userRef, commits } = refresherWith(userExpiringIn(10), () => new Promise((resolve) => (answer = resolve)));
    const outcome = refreshTokens('proactive');
    userRef.current = null;
    answer(userExpiringIn(3600, 'rt-2'));
    expect(await outcome).toBe('superseded');
    expect(commits).toEqual([]);
    expect(userRef.current).toBeNull();
  });
});

describe('the token getter', () => {
  it.each<[string, number, RefreshOutcome, string | null, number]>([
    ['a token with life hands it out without refreshing', 600, 'refreshed', 'at-600', 0],
    ['20 s left refreshes first and hands out the new token', 20, 'refreshed', 'at-3600', 1],
    ['20 s left, refresh unavailable: the old token while it lives', 20, 'unavailable', 'at-20', 1],
    ['expired, refresh unavailable: nothing', -5, 'unavailable', null, 1],
    ['refused: nothing, and the user is cleared', 20, 'rejected', null, 1],
  ])('%s', async (_case, secondsLeft, outcome, token, refreshes) => {
    const userRef: Ref<SessionTokens | null> = { current: userExpiringIn(secondsLeft) };
    const refreshTokens = vi.fn(async () => {
      if (outcome === 'refreshed') userRef.current = userExpiringIn(3600);
      return outcome;
    });
    const onRejected = vi.fn();
    const getToken = createAccessTokenGetter(userRef, refreshTokens, onRejected);
    expect(await getToken()).toBe(token);
    expect(refreshTokens).toHaveBeenCalledTimes(refreshes);
    if (refreshes) expect(refreshTokens).toHaveBeenCalledWith('offline-queue');
    expect(onRejected).toHaveBeenCalledTimes(outcome === 'rejected' ? 1 : 0);
  });

  it('gives nothing while signed out, and a token without expiry counts as never expiring', async () => {
    const refreshTokens = vi.fn();
    expect(await createAccessTokenGetter({ current: null }, refreshTokens, vi.fn())()).toBeNull();
    expect(await createAccessTokenGetter({ current: { access_token: 'forever' } }, refreshTokens, vi.fn())()).toBe('forever');
    expect(refreshTokens).not.toHaveBeenCalled();
  });
});

describe('proactive renewal', () => {
  function renewal(user: SessionTokens, outcomes: RefreshOutcome[]) {
    const userRef: Ref<SessionTokens | null> = { current: user };
    const tries: { at: number; reason: string }[] = [];
    let wake: (signal: WakeSignal) => void = () => {};
    const onRejected = vi.fn();
    const refreshTokens = vi.fn(async (reason: string) => {
      tries.push({ at: (Date.now() - START) / 1000, reason });
      const outcome = outcomes.shift() ?? 'unavailable';
      if (outcome === 'refreshed') userRef.current = userExpiringIn((Date.now() - START) / 1000 + 3600, `rt-${tries.length + 1}`);
      return outcome;
    });
    const stop = startTokenRenewal({
      userRef,
      refreshTokens,
      onRejected,
      subscribeWake: (listener) => {
        wake = listener;
        return () => (wake = () => {});
      },
    });
    return { tries, onRejected, stop, wake: (signal: WakeSignal) => wake(signal), userRef };
  }

  it('arms a one-hour token at 59 minutes, and the new token 59 minutes after that', async () => {
    const { tries } = renewal(userExpiringIn(3600), ['refreshed', 'refreshed']);
    await vi.advanceTimersByTimeAsync(3539_000);
    expect(tries).toEqual([]);
    await vi.advanceTimersByTimeAsync(1_000);
    await vi.advanceTimersByTimeAsync(3600_000);
    expect(tries).toEqual([
      { at: 3540, reason: 'proactive' },
      { at: 7080, reason: 'proactive' },
    ]);
  });

  it.each<[string, number, RefreshOutcome[], number[]]>([
    ['retries after 5, 15, 30, then every 60 s while unavailable', 120, [], [60, 65, 80, 110, 170, 230]],
    ['resets the waits after a success', 120, ['unavailable', 'refreshed', 'unavailable'], [60, 65, 3605, 3610]],
    ['tries at once for a token already inside the last minute', 30, ['unavailable'], [0, 5, 20]],
  ])('%s', async (_case, secondsLeft, outcomes, expectedAt) => {
    const { tries } = renewal(userExpiringIn(secondsLeft), outcomes);
    await vi.advanceTimersByTimeAsync((expectedAt.at(-1)! + 1) * 1000);
    expect(tries.map((entry) => entry.at).slice(0, expectedAt.length)).toEqual(expectedAt);
    expect(tries.slice(1).every((entry) => entry.reason === 'proactive-retry' || entry.reason === 'proactive')).toBe(true);
  });

  it('ends the session on a refusal and tries no more', async () => {
    const { tries, onRejected } = renewal(userExpiringIn(90), ['rejected']);
    await vi.advanceTimersByTimeAsync(600_000);
    expect(tries).toHaveLength(1);
    expect(onRejected).toHaveBeenCalledOnce();
  });

  it('tries at once when the computer wakes after the expiry, and not for a token with life', async () => {
    const { tries, wake } = renewal(userExpiringIn(3600), ['refreshed']);
    wake('focus');
    expect(tries).toEqual([]);
    vi.setSystemTime(START + 5 * 3600_000); // slept: no timer ran
    wake('focus');
    await vi.advanceTimersByTimeAsync(0);
    expect(tries).toEqual([{ at: 5 * 3600, reason: 'wake:focus' }]);
  });

  it('runs one try at a time, and nothing after it is stopped', async () => {
    const { tries, wake, stop } = renewal(userExpiringIn(30), ['unavailable']);
    wake('visible');
    wake('online');
    await vi.advanceTimersByTimeAsync(0);
    expect(tries).toHaveLength(1);
    stop();
    await vi.advanceTimersByTimeAsync(600_000);
    wake('focus');
    expect(tries).toHaveLength(1);
  });
});
