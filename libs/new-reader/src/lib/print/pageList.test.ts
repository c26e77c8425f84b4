import { describe, expect, it } from 'vitest';
import { readPageList } from './pageList';
import { imageSizeOnSheet, PAGE_BOX_HEIGHT_PT, PAGE_BOX_WIDTH_PT } from './printSheet';

describe('readPageList', () => {
  it.each<[string, string, number[] | 'refused']>([
    ['a single page', '3', [3]],
    ['every page', '1-12', Array.from({ length: 12 }, (_, i) => i + 1)],
    ['a range written backwards', '5-3', [3, 4, 5]],
    ['a page twice', '2,2', [2]],
    ['the order entered', '3,1', [3, 1]],
    ['ranges overlapping', '2-4,3-5', [2, 3, 4, 5]],
    ['a page outside the book', '13', 'refused'],
    ['page 0', '0', 'refused'],
    ['a range ending outside the book', '10-13', 'refused'],
    ['a blank part', '1,,2', 'refused'],
    ['an empty entry', '', 'refused'],
    ['a leading zero', '03', 'refused'],
    ['a space', '1, 2', 'refused'],
    ['a trailing space', '2 ', 'refused'],
    ['words', 'two', 'refused'],
    ['a fraction at a range end', '1-2.5', 'refused'],
    ['a negative page', '-3', 'refused'],
    ['an open range', '4-', 'refused'],
    ['a huge end', '1-99999999999999999999', 'refused'],
    ['a huge page', '99999999999999999999', 'refused'],
  ])('%s: %j', (_case, entry, expected) => {
    const reading = readPageList(entry, 12);
    expect('refused' in reading ? 'refused' : reading.pages).toEqual(expected);
  });
});

describe('imageSizeOnSheet', () => {
  it.each([
    ['an A4 portrait page', 595, 842],
    ['an A4 landscape page', 842, 595],
    ['a US letter page', 612, 792],
    ['a tall narrow page', 200, 1000],
  ])('%s fits one A4 sheet whole, with its proportions', (_case, width, height) => {
    const size = imageSizeOnSheet(width, height);
    expect(size.width).toBeLessThan(595);
    expect(size.height).toBeLessThan(842);
    expect(size.width / size.height).toBeCloseTo(width / height, 2);
    expect(Math.max(size.width / PAGE_BOX_WIDTH_PT, size.height / PAGE_BOX_HEIGHT_PT)).toBeGreaterThan(0.99);
    expect(size.width).toBeLessThanOrEqual(PAGE_BOX_WIDTH_PT);
    expect(size.height).toBeLessThanOrEqual(PAGE_BOX_HEIGHT_PT);
  });
});
