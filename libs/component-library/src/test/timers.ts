import { act } from '@testing-library/react';
import { vi } from 'vitest';

/** Fake timers that include animation frames, which the kit's open and close steps wait for. */
export function useFrameTimers() {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] });
}

/** Moves the clock on and lets React apply what the timers did. */
export function advance(ms: number) {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

/** Runs the next animation frame (the fake clock draws one every 16 ms). */
export function nextFrame() {
  advance(16);
}
