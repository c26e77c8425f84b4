import { afterEach, describe, expect, it, vi } from 'vitest';
import { ignoreTourCard, noteTourEnded, tourShowing } from './showing';

describe('what pop-ups ask of a running tour', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    vi.useRealTimers();
  });

  it('keeps a pop-up open for presses inside the tour’s own interface only', () => {
    document.body.innerHTML = '<div data-tour-ui><button id="next">Next</button></div><button id="page">Page</button>';
    for (const [id, kept] of [
      ['next', true],
      ['page', false],
    ] as const) {
      const event = new Event('pointerdown', { cancelable: true });
      Object.defineProperty(event, 'target', { value: document.getElementById(id) });
      ignoreTourCard(event);
      expect(event.defaultPrevented, id).toBe(kept);
    }
  });

  it('tells a tour on screen, and one that ended less than a second ago', () => {
    vi.useFakeTimers();
    document.body.innerHTML = '<div data-tour-ui></div>';
    expect(tourShowing()).toBe(true);
    document.body.innerHTML = '';
    noteTourEnded();
    vi.advanceTimersByTime(999);
    expect(tourShowing()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(tourShowing()).toBe(false);
  });
});
