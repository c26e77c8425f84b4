import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { provideTransport, type TransportOnlineState } from '../platform/pageTransport';
import { testTransport } from '../platform/testTransport';
import { useHasWindowFocus } from './useHasWindowFocus';
import { useIsOnline } from './useIsOnline';
import { useMediaQuery } from './useMediaQuery';

afterEach(() => {
  delete window.__LMF_SHELL__;
  provideTransport(undefined);
  vi.restoreAllMocks();
});

describe('useHasWindowFocus', () => {
  it('starts blurred and calls back only when focus comes', () => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    const onChange = vi.fn();
    const { result } = renderHook(() => useHasWindowFocus(onChange));
    expect(result.current).toBe(false);
    expect(onChange).not.toHaveBeenCalled();
    act(() => void window.dispatchEvent(new Event('focus')));
    expect(result.current).toBe(true);
    act(() => void window.dispatchEvent(new Event('blur')));
    expect(onChange.mock.calls).toEqual([[true], [false]]);
  });
});

function fakeTransport(online: boolean) {
  const listeners = new Set<(online: boolean) => void>();
  const transport: TransportOnlineState = {
    getIsOnline: () => online,
    subscribeToOnlineState(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    verifyOnlineStatus: async () => online,
  };
  const set = (next: boolean) => {
    online = next;
    for (const listener of listeners) listener(next);
  };
  return { transport, set };
}

describe('useIsOnline', () => {
  it("inside the shell shows the transport's flag both ways, and nothing else", async () => {
    window.__LMF_SHELL__ = { invoke: async () => null, listen: async () => () => {} };
    const { transport, set } = fakeTransport(true);
    provideTransport(async () => testTransport(transport));
    const { result } = renderHook(() => useIsOnline());
    await act(async () => {});
    expect(result.current).toBe(true);

    // The window's events reach the hook only through the transport's flag.
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(result.current).toBe(true);
    act(() => set(false));
    expect(result.current).toBe(false);
    act(() => void window.dispatchEvent(new Event('online')));
    expect(result.current).toBe(false);
    act(() => set(true));
    expect(result.current).toBe(true);
  });

  it.each([
    ['in a browser', false],
    ['inside a shell without a transport', true],
  ])("%s follows the browser's events", async (_case, shell) => {
    if (shell) window.__LMF_SHELL__ = { invoke: async () => null, listen: async () => () => {} };
    const { result } = renderHook(() => useIsOnline());
    await act(async () => {});
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(result.current).toBe(false);
    act(() => void window.dispatchEvent(new Event('online')));
    expect(result.current).toBe(true);
  });
});

describe('useMediaQuery', () => {
  it('follows the match and a new query', () => {
    const lists = new Map<string, { matches: boolean; listeners: Set<() => void> }>();
    const list = (query: string) => {
      if (!lists.has(query)) lists.set(query, { matches: query.includes('600'), listeners: new Set() });
      return lists.get(query)!;
    };
    vi.stubGlobal('matchMedia', (query: string) => ({
      get matches() {
        return list(query).matches;
      },
      addEventListener: (_: string, listener: () => void) => list(query).listeners.add(listener),
      removeEventListener: (_: string, listener: () => void) => list(query).listeners.delete(listener),
    }));
    const { result, rerender } = renderHook(({ query }) => useMediaQuery(query), { initialProps: { query: '(min-width: 600px)' } });
    expect(result.current).toBe(true);
    act(() => {
      list('(min-width: 600px)').matches = false;
      for (const listener of list('(min-width: 600px)').listeners) listener();
    });
    expect(result.current).toBe(false);
    rerender({ query: '(min-width: 1200px)' });
    expect(result.current).toBe(false);
    vi.unstubAllGlobals();
  });
});
