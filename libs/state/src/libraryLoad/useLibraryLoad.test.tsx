import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authActions } from '../core/authSlice';
import { ok, testStore } from '../testing/testStore';
import { useLibraryLoad, type SignedInUser } from './useLibraryLoad';

const jwt = (claims: object) => `h.${btoa(JSON.stringify(claims)).replace(/=+$/, '')}.s`;
const userWith = (sub: string, n = 1): SignedInUser => ({ accessToken: jwt({ sub, userId: sub, n }), userId: sub, email: `${sub}@school`, role: 'Student' });

function setUp(answers: { fail?: boolean } = {}) {
  const harness = testStore();
  harness.store.dispatch(authActions.setAccessToken(null));
  let stamp = 1000;
  harness.network
    .on('POST', '/api/lmf/v14/get/all', (request) => {
      if (answers.fail) return { status: 503, body: { error: 'down' } };
      const body = request.body as { bookOpts: { get: boolean } };
      return ok({ serverMillisec: ++stamp, books: body.bookOpts.get ? [{ id: 'b1', title: 'Atlas' }] : undefined, users: [], clouds: [] });
    })
    .on('GET', '/api/v14/user_scope_params', ok({}))
    .on('GET', '/api/v14/delta/all', ok({ serverMillisec: ++stamp, book: [{ id: 'b2', title: 'New' }] }));
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={harness.store}>{children}</Provider>;
  return { ...harness, wrapper };
}

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const bulkReads = (network: ReturnType<typeof setUp>['network']) => network.to('/api/lmf/v14/get/all').length;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(document, 'hasFocus').mockReturnValue(true);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('useLibraryLoad', () => {
  it('loads the library when the first token arrives and marks the page bootstrapped', async () => {
    const { store, network, wrapper } = setUp();
    const { result } = renderHook(({ user }) => useLibraryLoad(user), { wrapper, initialProps: { user: null as SignedInUser | null } });
    expect(result.current.bootstrapped).toBe(false);
    const user = userWith('u1');
    store.dispatch(authActions.setAccessToken(user.accessToken));
    await settle();
    expect(result.current.bootstrapped).toBe(true);
    expect(bulkReads(network)).toBe(3);
    expect(store.getState().BooksState.books.map((book) => book.id)).toEqual(['b1']);
  });

  it('shows the first try as refreshing', async () => {
    const { store, network, wrapper } = setUp();
    const held: Array<() => void> = [];
    network.on('POST', '/api/lmf/v14/get/all', () => new Promise((resolve) => held.push(() => resolve(ok({ serverMillisec: 1, books: [], users: [], clouds: [] })))));
    const { result } = renderHook(() => useLibraryLoad(null), { wrapper });
    store.dispatch(authActions.setAccessToken(userWith('u1').accessToken));
    await settle();
    expect(result.current).toMatchObject({ bootstrapped: true, refreshing: true });
    for (const answer of held) answer();
    await settle();
    expect(result.current.refreshing).toBe(false);
  });

  it('tries again after 2 s and 4 s, the second and third tries quiet', async () => {
    const { store, network, wrapper } = setUp({ fail: true });
    const { result } = renderHook(() => useLibraryLoad(null), { wrapper });
    store.dispatch(authActions.setAccessToken(userWith('u1').accessToken));
    await settle();
    expect(bulkReads(network)).toBe(3);
    expect(store.getState().BooksState.status).toBe('failed');
    await act(() => vi.advanceTimersByTimeAsync(1999));
    expect(bulkReads(network)).toBe(3);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(bulkReads(network)).toBe(6);
    expect(result.current.refreshing).toBe(false);
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(bulkReads(network)).toBe(9);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(bulkReads(network)).toBe(9);
  });

  it('keeps the data through a renewed token of the same user, and empties it for another user', async () => {
    const { store, network, wrapper } = setUp();
    renderHook(() => useLibraryLoad(null), { wrapper });
    store.dispatch(authActions.setAccessToken(userWith('u1', 1).accessToken));
    await settle();
    store.dispatch(authActions.setAccessToken(userWith('u1', 2).accessToken));
    await settle();
    expect(bulkReads(network)).toBe(3);
    expect(store.getState().BooksState.books).toHaveLength(1);

    network.on('POST', '/api/lmf/v14/get/all', () => new Promise(() => {}));
    store.dispatch(authActions.setAccessToken(userWith('u2').accessToken));
    await settle();
    expect(bulkReads(network)).toBe(6);
    expect(store.getState().BooksState.books).toEqual([]);
    // The last user's stamps went with their library: no poll runs until this user's load answers.
    expect(store.getState().ApplicationState.lastPoll).toEqual({ allServerMillisec: 0 });
  });

  it('polls for changes every 300 s while focused, and refreshes when focus comes back', async () => {
    const { store, network, wrapper } = setUp();
    renderHook(() => useLibraryLoad(null), { wrapper });
    store.dispatch(authActions.setAccessToken(userWith('u1').accessToken));
    await settle();
    await act(() => vi.advanceTimersByTimeAsync(299_999));
    expect(network.to('/api/v14/delta/all')).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(network.to('/api/v14/delta/all')).toHaveLength(1);
    expect(store.getState().BooksState.books.map((book) => book.id)).toEqual(['b2', 'b1']);

    await act(async () => window.dispatchEvent(new Event('blur')));
    await act(() => vi.advanceTimersByTimeAsync(900_000));
    expect(network.to('/api/v14/delta/all')).toHaveLength(1);

    await act(async () => window.dispatchEvent(new Event('focus')));
    await settle();
    expect(bulkReads(network)).toBe(6);
  });

  it('puts the signed-in user into the store and asks for the scope parameters', async () => {
    const { store, network, wrapper } = setUp();
    const user = userWith('u1');
    renderHook(() => useLibraryLoad(user), { wrapper });
    await settle();
    expect(store.getState().AuthState.user).toMatchObject({ id: 'u1', access_token: user.accessToken, role: 'Student' });
    expect(network.to('/api/v14/user_scope_params')).toHaveLength(1);
  });
});
