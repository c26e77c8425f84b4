import { describe, expect, it } from 'vitest';
import { changedFilterColumn, pageWindow, visibleOnSmallScreens } from './data-table-rules';

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe('pager window', () => {
  it.each([
    { current: 0, pages: 3, window: range(0, 2), small: range(0, 2) },
    { current: 10, pages: 20, window: range(6, 14), small: range(8, 12) },
    { current: 0, pages: 20, window: range(0, 8), small: range(0, 4) },
    { current: 1, pages: 20, window: range(0, 8), small: range(0, 4) },
    { current: 19, pages: 20, window: range(11, 19), small: range(15, 19) },
    { current: 18, pages: 20, window: range(11, 19), small: range(15, 19) },
    { current: 17, pages: 20, window: range(11, 19), small: range(15, 19) },
    { current: 0, pages: 0, window: [], small: [] },
  ])('page $current of $pages', ({ current, pages, window, small }) => {
    const shown = pageWindow(current, pages);
    expect(shown).toEqual(window);
    expect(shown.filter((page) => visibleOnSmallScreens(page, current, pages))).toEqual(small);
  });
});

describe('changed filter column', () => {
  const title = { id: 'title', value: 'riv' };
  it.each([
    ['a new filter', [], [title], false, 'title'],
    ['an edited filter', [title], [{ id: 'title', value: 'rive' }], false, 'title'],
    ['a second filter after an unchanged one', [title], [title, { id: 'pages', value: 3 }], false, 'pages'],
    ['a whole list set', [title], [title, { id: 'pages', value: 3 }], true, 'title'],
    ['a removed filter', [title], [], false, undefined],
  ])('%s', (_name, previous, next, whole, expected) => {
    expect(changedFilterColumn(previous, next, whole)).toBe(expected);
  });
});
