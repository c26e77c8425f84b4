import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentPageNumber, findPageLabel, labelsOrNumbers } from './pageNavigationRules';
import { shouldSkipToolbarToggle, skipNextToolbarToggle } from './toggleGuard';
import { clickToggles } from './usePDFToggleToolbarsListener';
import { fitWidthScale, zoomIn, zoomOut } from './zoomRules';

describe('the zoom steps', () => {
  it.each([
    [1, 1.1, 1],
    [3.95, 4, 3.85],
    [4, 4, 3.9],
    [4.6, 4.6, 4.5],
    [1.05, 1.15, 1],
    [0.8, 0.9, 0.8],
  ])('from %s: in %s, out %s', (scale, inward, outward) => {
    expect(zoomIn(scale)).toBeCloseTo(inward, 10);
    expect(zoomOut(scale)).toBeCloseTo(outward, 10);
  });

  it('fits the width unclamped, or gives 1 without a page size', () => {
    expect(fitWidthScale(1200, 200, 1)).toBe(6);
    expect(fitWidthScale(800, 400, 2)).toBe(1);
    expect(fitWidthScale(800, undefined, 1)).toBe(1);
    expect(fitWidthScale(800, 0, 1)).toBe(1);
  });
});

describe('page navigation', () => {
  it.each([
    ['EPUB', '0', 1],
    ['EPUB', '11', 12],
    ['EPUB', undefined, 1],
    ['PDF', '7', 7],
    ['PDF', undefined, 1],
    ['PDF', 'epubcfi(/6/2)', 1],
  ])('%s at %s shows page %s', (type, location, page) => expect(currentPageNumber(type, location)).toBe(page));

  const labels = [{ value: '1', label: 'i' }, { value: '2', label: 'ii' }, { value: '4', label: '1' }];
  it.each([
    ['II', '2'],
    ['  ii ', '2'],
    ['1', '4'],
    ['iv', undefined],
    ['', undefined],
  ])('the label %j goes to %s', (typed, value) => expect(findPageLabel(labels, typed)?.value).toBe(value));

  it('numbers the pages when the book has no labels', () => {
    expect(labelsOrNumbers(undefined, 3)).toEqual([{ value: '1', label: '1' }, { value: '2', label: '2' }, { value: '3', label: '3' }]);
  });
});

describe('tap toggling', () => {
  afterEach(() => vi.useRealTimers());

  const click = { guarded: false, onControl: false, insideDocumentArea: true, selection: '', previousSelection: '' };
  it.each([
    ['a plain click on the pages', {}, true],
    ['a click the guard claimed', { guarded: true }, false],
    ['a click on a control', { onControl: true }, false],
    ['a click outside the document area', { insideDocumentArea: false }, false],
    ['a click that ends a selection', { selection: 'river' }, false],
    ['the next click after it', { selection: 'river', previousSelection: 'river' }, true],
  ])('%s', (_case, change, toggles) => expect(clickToggles({ ...click, ...change })).toBe(toggles));

  it('the guard holds for one second and is cleared by reading it', () => {
    skipNextToolbarToggle(1000);
    expect(shouldSkipToolbarToggle(1999)).toBe(true);
    expect(shouldSkipToolbarToggle(1999)).toBe(false);
    skipNextToolbarToggle(1000);
    expect(shouldSkipToolbarToggle(2000)).toBe(false);
  });
});
