import { describe, expect, it } from 'vitest';
import { layOut } from './layOut';
import type { ReaderBlock } from './readerText';
import { carriedOntoPage, clampPage, itemHolding, itemsOnPage, pageReady, pagesToLoad } from './shownPage';

const block = (page: number, text: string): ReaderBlock => ({ page, kind: 'paragraph', runs: [{ text, item: 0, start: 0, end: text.length }] });
const blocks = (entries: Array<[number, string[]]>) => new Map(entries.map(([page, texts]) => [page, texts.map((text) => block(page, text))]));

// Page 3's last paragraph runs over all of page 4 into page 5.
const loaded = blocks([
  [2, ['Page two.']],
  [3, ['Page three starts.', 'It runs on']],
  [4, ['and on through page four']],
  [5, ['and ends on five.', 'Five has its own.']],
]);
const items = layOut(8, loaded, true);

describe('the shown page', () => {
  it.each([
    [3, [3, 2, 4, 6, 5]],
    [1, [1, 2, 3]],
    [8, [8, 7]],
    [4, [4, 3, 5, 6]],
  ])('loads around page %s: %j', (page, expected) => expect(pagesToLoad(page, 8, items)).toEqual(expected));

  it.each([
    [3, true],
    [4, true],
    [6, false],
    [1, false],
  ])('page %s is ready: %s', (page, expected) => expect(pageReady(page, 8, loaded)).toBe(expected));

  it('shows on a page the items starting there, and for a page wholly carried on the page its paragraph starts on', () => {
    expect(itemsOnPage(items, 3).map((item) => item.key)).toEqual(['3-0', '3-1']);
    expect(itemsOnPage(items, 4)).toEqual([]);
    expect(carriedOntoPage(items, 4)).toBe(3);
    expect(carriedOntoPage(items, 5)).toBe(3);
    expect(carriedOntoPage(items, 2)).toBeUndefined();
    expect(itemHolding(items, 5, (item) => item.parts.some((part) => part.runs[0]!.text.includes('ends on five')))?.key).toBe('3-1');
  });

  it.each([
    [0, 8, 1],
    [9, 8, 8],
    [4.6, 8, 5],
    [3, 0, 1],
    [Number.NaN, 8, 1],
  ])('clamps %s into 1..%s as %s', (page, count, expected) => expect(clampPage(page, count)).toBe(expected));
});
