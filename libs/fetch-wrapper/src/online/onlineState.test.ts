import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Transport } from '../testSupport/freshTransport';
import { PROBE, startInShell } from '../testSupport/inShell';
import type { OfflineShell } from '../testSupport/offlineShell';
import type { ScriptedNetwork } from '../testSupport/scriptedNetwork';
import { tokenFor } from '../testSupport/tokens';


let shell: OfflineShell;
let t: Transport;
let net: ScriptedNetwork;

beforeEach(async () => {
  ({ shell, t, net } = await startInShell({ accountsServer: false }));
});
afterEach(() => {
  vi.useRealTimers();
  shell.remove();
});

const probes = () => net.sent.filter((r) => r.url === PROBE);
const accountsAnswer = () => net.on(PROBE, new Response(null, { status: 405 }));

describe('the online flag', () => {
  it('tells a new listener at once and then only of changes, in order, past a failing listener', async () => {
    const seen: string[] = [];
    t.subscribeToOnlineState((online) => seen.push(`a:${online}`));
    t.subscribeToOnlineState(() => {
      throw new Error('listener bug');
    });
    const stop = t.subscribeToOnlineState((online) => seen.push(`c:${online}`));
    expect(await t.verifyOnlineStatus()).toBe(false);
    expect(await t.verifyOnlineStatus()).toBe(false);
    stop();
    accountsAnswer();
    expect(await t.verifyOnlineStatus()).toBe(true);
    expect(probes()[0]).toMatchObject({ method: 'HEAD' });
    expect(seen).toEqual(['a:true', 'c:true', 'a:false', 'c:false', 'a:true']);
    expect(t.checkIsOnlineNative()).toBe(true);
  });

  it('probes at most once in 5 s after failures, and not at all once offline', async () => {
    vi.useFakeTimers();
    accountsAnswer();
    t.reportNetworkError();
    await vi.advanceTimersByTimeAsync(1_000);
    t.reportNetworkError();
    await vi.advanceTimersByTimeAsync(5_000);
    t.reportNetworkError();
    await vi.advanceTimersByTimeAsync(0);
    expect(probes()).toHaveLength(2);

    net.down();
    await vi.advanceTimersByTimeAsync(6_000);
    t.reportNetworkError();
    await vi.advanceTimersByTimeAsync(0);
    expect(t.getIsOnline()).toBe(false);
    await vi.advanceTimersByTimeAsync(6_000);
    t.reportNetworkError();
    await vi.advanceTimersByTimeAsync(0);
    expect(probes()).toHaveLength(3);
  });

  it('counts a probe that gets no answer within 5 s as offline', async () => {
    vi.useFakeTimers();
    net.on(PROBE, 'hang');
    const result = t.verifyOnlineStatus();
    await vi.advanceTimersByTimeAsync(4_999);
    expect(t.getIsOnline()).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(await result).toBe(false);
  });
});

describe("the window's network events", () => {
  it.each([
    ['offline: the flag turns false at once, without a probe', ['offline'], true, [false], 0],
    ['offline then online with the accounts server answering: back, and told', ['offline', 'online'], true, [false, true], 1],
    ['offline then online with nothing answering yet: still offline', ['offline', 'online'], false, [false], 1],
    ['online while online: a probe, and no change', ['online'], true, [], 1],
  ])('%s', async (_case, events, answering, changes, probeCount) => {
    if (answering) accountsAnswer();
    const window = new EventTarget();
    const stop = t.followWindowConnectivity(window);
    const seen: boolean[] = [];
    t.subscribeToOnlineState((online) => seen.push(online));
    for (const event of events) window.dispatchEvent(new Event(event));
    await vi.waitFor(() => expect(probes()).toHaveLength(probeCount));
    await vi.waitFor(() => expect(seen.slice(1)).toEqual(changes));
    stop();
    window.dispatchEvent(new Event('offline'));
    expect(t.getIsOnline()).toBe(changes.at(-1) ?? true);
  });
});

describe('the sign-in seams', () => {
  it.each([
    ['a bare token', async () => tokenFor({ sub: 'u1' }), { authorization: `Bearer ${tokenFor({ sub: 'u1' })}`, userId: 'u1' }],
    ['a full value', async () => `Bearer ${tokenFor({ userId: 'u2' })}`, { authorization: `Bearer ${tokenFor({ userId: 'u2' })}`, userId: 'u2' }],
    ['nothing', async () => null, null],
    ['an empty text', async () => '', null],
    ['a token naming nobody', async () => tokenFor({ role: 'Student' }), null],
    ['a provider that fails', async () => Promise.reject(new Error('refresh failed')), null],
  ])('the login from %s', async (_case, provider, login) => {
    t.setAccessTokenProvider(provider);
    expect(await t.currentLogin()).toEqual(login);
  });

  it('has no login without a provider', async () => {
    t.setAccessTokenProvider(null);
    expect(await t.currentLogin()).toBeNull();
  });

  it('tells the sign-in layer of a refused token only when the accounts server answers', async () => {
    const onAuthFailure = vi.fn();
    t.setOnAuthFailure(onAuthFailure);
    await t.notifyAuthFailure();
    expect(onAuthFailure).not.toHaveBeenCalled();
    accountsAnswer();
    await t.notifyAuthFailure();
    expect(onAuthFailure).toHaveBeenCalledOnce();
    t.setOnAuthFailure(null);
    await t.notifyAuthFailure();
    expect(onAuthFailure).toHaveBeenCalledOnce();
  });
});
