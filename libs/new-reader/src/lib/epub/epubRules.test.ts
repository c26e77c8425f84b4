import { describe, expect, it } from 'vitest';
import { epubContents, getPageLabelByString, initialEpubTarget, swipeAction, tapAction } from './epubRules';

describe('taps', () => {
  const tap = (x: number, isFirstFrame = true, isLastFrame = true) =>
    tapAction({ x, frameWidth: 8000, viewerWidth: 1000, isFirstFrame, isLastFrame });
  it.each([
    [129, 'prev'],
    [131, 'toggle'],
    [500, 'toggle'],
    [871, 'next'],
    // The frame is as wide as all its columns; the place on screen is what counts.
    [3050, 'prev'],
    [3950, 'next'],
  ])('at x %i: %s', (x, action) => {
    expect(tap(x)).toBe(action);
  });

  it('turns back only in the first frame and on only in the last', () => {
    expect(tap(50, false, true)).toBe('toggle');
    expect(tap(950, true, false)).toBe('toggle');
  });

  it('keeps a zone of at least 30 px on a narrow view', () => {
    expect(tapAction({ x: 29, frameWidth: 200, viewerWidth: 200, isFirstFrame: true, isLastFrame: true })).toBe('prev');
  });

  it.each([
    [300, 210, 'next'],
    [300, 390, 'prev'],
    [300, 211, undefined],
    [300, 389, undefined],
  ])('a swipe from %i to %i: %s', (from, to, action) => {
    expect(swipeAction(from, to)).toBe(action);
  });
});

describe('contents', () => {
  it('drops entries outside the reading order with their children and keeps the nesting', () => {
    const toc = epubContents(
      [
        { label: 'Cover', href: 'cover.xhtml', subitems: [{ label: 'Cover art', href: 'cover.xhtml#art' }] },
        { label: ' Part One ', href: 'c1.xhtml', subitems: [{ label: 'Chapter 2', href: 'c2.xhtml' }] },
      ],
      (href) => !href.startsWith('cover'),
    );
    expect(toc).toEqual([
      { title: 'Part One', dest: 'c1.xhtml', newWindow: false, items: [{ title: 'Chapter 2', dest: 'c2.xhtml', newWindow: false, items: [] }] },
    ]);
  });
});

describe('where a book opens', () => {
  const cfi = 'epubcfi(/6/8!/4/2/1:0)';
  it.each([
    [cfi, 'epubcfi(/6/4!/4)', { cfi }],
    ['12', cfi, { pageIndex: 11 }],
    ['0', undefined, { pageIndex: 0 }],
    ['chapter-two', cfi, { cfi }],
    [undefined, '40', undefined],
    [undefined, undefined, undefined],
  ])('link %j, saved %j: %j', (link, saved, target) => {
    expect(initialEpubTarget(link, saved)).toEqual(target);
  });
});

describe('bookmark labels', () => {
  // Page starts as numbers in CFI form, compared by that number.
  const starts = Array.from({ length: 20 }, (_, i) => `epubcfi(/6/2!/${i * 10})`);
  const compare = (a: string, b: string) => Number(/!\/(\d+)/.exec(a)![1]) - Number(/!\/(\d+)/.exec(b)![1]);
  it('labels a place inside page 12 with 12 and one at its very start with 11', () => {
    expect(getPageLabelByString('epubcfi(/6/2!/115)', starts, compare)).toBe('12');
    expect(getPageLabelByString('epubcfi(/6/2!/110)', starts, compare)).toBe('11');
    expect(getPageLabelByString('12', starts, compare)).toBe('12');
  });
});
