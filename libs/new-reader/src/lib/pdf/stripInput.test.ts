import { describe, expect, it } from 'vitest';
import { stripKeyTurn, wheelAlongStrip, type StripWheel } from './stripInput';

describe('the wheel on the strip', () => {
  const wheel: StripWheel = { flow: 'Horizontal', deltaX: 0, deltaY: 100, deltaMode: 0, ctrlKey: false, canScrollAcross: false, viewLength: 900 };
  it.each<[string, Partial<StripWheel>, number | undefined]>([
    ['a vertical turn moves a horizontal strip by its delta', {}, 100],
    ['backwards as well', { deltaY: -120 }, -120],
    ['a turn counted in lines moves it by lines', { deltaY: 3, deltaMode: 1 }, 120],
    ['a turn counted in pages moves it by views', { deltaY: 1, deltaMode: 2 }, 900],
    ['Ctrl with the wheel is left to the zoom', { ctrlKey: true }, undefined],
    ['a sideways turn scrolls by itself', { deltaX: 100, deltaY: 30 }, undefined],
    ['a vertical strip scrolls by itself', { flow: 'Vertical' }, undefined],
    ['a zoomed page that can still scroll that way scrolls first', { canScrollAcross: true }, undefined],
    ['no turn moves nothing', { deltaY: 0 }, undefined],
  ])('%s', (_, change, moved) => {
    expect(wheelAlongStrip({ ...wheel, ...change })).toBe(moved);
  });
});

describe('the page keys on the strip', () => {
  const plain = { shiftKey: false, ctrlKey: false, metaKey: false, altKey: false };
  it.each([
    [{ key: 'PageDown' }, 'next'],
    [{ key: ' ' }, 'next'],
    [{ key: 'PageUp' }, 'prev'],
    [{ key: ' ', shiftKey: true }, 'prev'],
    [{ key: 'Home' }, 'first'],
    [{ key: 'End' }, 'last'],
    [{ key: 'End', ctrlKey: true }, undefined],
    [{ key: 'PageDown', altKey: true }, undefined],
    [{ key: 'ArrowRight' }, undefined],
    [{ key: 'a' }, undefined],
  ])('%j: %s', (key, turn) => {
    expect(stripKeyTurn({ ...plain, ...key })).toBe(turn);
  });
});
