import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TILES_PER_FRAME, useGrowingCount } from './useGrowingCount';

describe('the tiles a card draws', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame'] }));
  afterEach(() => vi.useRealTimers());
  const nextFrame = () => act(() => vi.advanceTimersToNextFrame());

  it('grows a share each frame until all are drawn', () => {
    const { result } = renderHook(() => useGrowingCount(10, false));
    const seen = [result.current];
    for (let frame = 0; frame < 4; frame++) {
      nextFrame();
      seen.push(result.current);
    }
    expect(seen).toEqual([TILES_PER_FRAME, 2 * TILES_PER_FRAME, 10, 10, 10]);
  });

  it('draws all at once while arranging, and keeps them all when arranging ends', () => {
    const { result, rerender } = renderHook(({ all }) => useGrowingCount(10, all), { initialProps: { all: false } });
    rerender({ all: true });
    expect(result.current).toBe(10);
    rerender({ all: false });
    expect(result.current).toBe(10);
  });
});
