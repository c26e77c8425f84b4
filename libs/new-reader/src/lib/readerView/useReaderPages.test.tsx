import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ReaderBlock } from './readerText';
import { useReaderPages } from './useReaderPages';
import type { ReaderSource } from './useReaderSource';

const blocks = (page: number): ReaderBlock[] => [{ page, kind: 'paragraph', runs: [{ text: `Page ${page}.`, item: 0, start: 0, end: 7 }] }];

function source(key: string, load: (page: number) => Promise<ReaderBlock[]>): ReaderSource {
  return {
    key,
    numPages: 10,
    labelOf: String,
    load,
    joinsPages: true,
    currentPage: () => 1,
    pageOf: () => undefined,
    follow: () => {},
    locationOf: String,
  };
}

const settle = () => act(async () => {});

describe('useReaderPages', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('loads each page once, however often it is wanted', async () => {
    const load = vi.fn((page: number) => Promise.resolve(blocks(page)));
    const { result } = renderHook(() => useReaderPages(source('a', load)));
    act(() => result.current.want([1, 2]));
    act(() => result.current.want([2, 3]));
    await settle();
    expect(load.mock.calls.map(([page]) => page)).toEqual([1, 2, 3]);
    expect([...result.current.loaded.keys()].sort()).toEqual([1, 2, 3]);
    act(() => result.current.want([1, 2, 3]));
    expect(load).toHaveBeenCalledTimes(3);
  });

  it('tries a failed page again after 1 and 2 seconds, then counts it empty until it is forgotten', async () => {
    let fail = true;
    const load = vi.fn((page: number) => (fail ? Promise.reject(new Error('no text')) : Promise.resolve(blocks(page))));
    const { result } = renderHook(() => useReaderPages(source('a', load)));
    act(() => result.current.want([4]));
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(999));
    expect(load).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(load).toHaveBeenCalledTimes(2);
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(load).toHaveBeenCalledTimes(3);
    expect(result.current.loaded.get(4)).toEqual([]);
    // Wanted again without the page changing: it stays empty.
    act(() => result.current.want([4]));
    expect(load).toHaveBeenCalledTimes(3);
    // The shown page changed: the failed page is forgotten and tried again.
    fail = false;
    act(() => result.current.forgetFailed());
    expect(result.current.loaded.has(4)).toBe(false);
    act(() => result.current.want([4]));
    await settle();
    expect(result.current.loaded.get(4)).toEqual(blocks(4));
  });

  it('starts again for another book, dropping what the last one was still loading', async () => {
    let finish: (value: ReaderBlock[]) => void = () => {};
    const slow = vi.fn(() => new Promise<ReaderBlock[]>((resolve) => (finish = resolve)));
    const fast = vi.fn((page: number) => Promise.resolve(blocks(page)));
    const { result, rerender } = renderHook(({ book }) => useReaderPages(book), { initialProps: { book: source('a', slow) } });
    act(() => result.current.want([1]));
    rerender({ book: source('b', fast) });
    finish(blocks(99));
    await settle();
    expect(result.current.loaded.size).toBe(0);
    act(() => result.current.want([1]));
    await settle();
    expect(result.current.loaded.get(1)).toEqual(blocks(1));
  });
});
