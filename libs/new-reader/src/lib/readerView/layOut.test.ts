import { describe, expect, it } from 'vitest';
import { itemText, layOut, type LaidItem } from './layOut';
import type { BlockKind, ReaderBlock } from './readerText';

/** A block of one run from a text item (or of added text with `added`). */
const block = (page: number, text: string, kind: BlockKind = 'paragraph', added = false): ReaderBlock => ({
  page,
  kind,
  runs: [{ text, item: added ? -1 : 0, start: 0, end: added ? 0 : text.length }],
});
const pages = (entries: Array<[number, ReaderBlock[]]>) => new Map(entries);
const shape = (items: LaidItem[]) =>
  items.map((item) => ('parts' in item ? `${item.kind} ${item.key} [${item.parts.map((part) => `${part.page}${part.join === 'hyphen' ? '-' : ''}`).join(' ')}]` : `${item.kind} ${item.page}`));

const LONG = `${'The crew rowed on through the grey morning while the gulls wheeled above them and the tide turned '.repeat(3).trim()} and`;

describe('layOut', () => {
  it('shows a paragraph running from page 12 into 13 whole on 12, its second part carrying the marker of 13', () => {
    const loaded = pages([
      [12, [block(12, 'Chapter Four', 'heading'), block(12, 'By the time the boats came in the storm was')]],
      [13, [block(13, 'still raging over the harbour.'), block(13, 'Nobody slept.')]],
    ]);
    const items = layOut(13, loaded, true);
    expect(shape(items.slice(-5))).toEqual(['pending 11', 'marker 12', 'heading 12-0 [12]', 'paragraph 12-1 [12 13]', 'paragraph 13-1 [13]']);
    expect(itemText(items.find((item) => 'key' in item && item.key === '12-1')!)).toBe('By the time the boats came in the storm was still raging over the harbour.');
  });

  it.each([
    ['a word hyphenated across the break is joined, the hyphen cut', [block(1, 'They asked for more informa-')], [block(2, 'tion about the ship.')], true, ['paragraph 1-0 [1 2-]'], 'They asked for more information about the ship.'],
    ['a 250-character paragraph stopping mid-sentence carries on into a capital', [block(1, LONG)], [block(2, 'Then they saw land.')], true, ['paragraph 1-0 [1 2]'], `${LONG} Then they saw land.`],
    ['a short display line does not', [block(1, 'A Short Display Line')], [block(2, 'Then they saw land.')], true, ['paragraph 1-0 [1]', 'marker 2', 'paragraph 2-0 [2]'], 'A Short Display Line'],
    ['pages that do not join (an EPUB) never carry on', [block(1, 'the storm was')], [block(2, 'still raging.')], false, ['paragraph 1-0 [1]', 'marker 2', 'paragraph 2-0 [2]'], 'the storm was'],
    ['a heading is never carried on', [block(1, 'The storm was', 'heading')], [block(2, 'still raging.')], true, ['heading 1-0 [1]', 'marker 2', 'paragraph 2-0 [2]'], 'The storm was'],
    ['added text ending in a hyphen joins with a blank', [block(1, 'The storm was a-', 'paragraph', true)], [block(2, 'raging.')], true, ['paragraph 1-0 [1 2]'], 'The storm was a- raging.'],
  ])('%s', (_, first, second, joins, expected, firstText) => {
    const items = layOut(2, pages([[1, first], [2, second]]), joins);
    expect(shape(items).slice(1)).toEqual(expected);
    expect(itemText(items[1]!)).toBe(firstText);
  });

  it('marks pages not loaded as pending and pages without text as empty, and neither lets a paragraph run on', () => {
    const loaded = pages([
      [1, [block(1, 'The storm was')]],
      [3, []],
      [4, [block(4, 'still raging.')]],
    ]);
    expect(shape(layOut(4, loaded, true))).toEqual(['marker 1', 'paragraph 1-0 [1]', 'marker 2', 'pending 2', 'marker 3', 'empty 3', 'marker 4', 'paragraph 4-0 [4]']);
  });

  it('leaves a page that is wholly one carried-on paragraph open for the page after', () => {
    const loaded = pages([
      [1, [block(1, 'It went on')]],
      [2, [block(2, 'and on')]],
      [3, [block(3, 'and on, and stopped.'), block(3, 'Next.')]],
    ]);
    expect(shape(layOut(3, loaded, true))).toEqual(['marker 1', 'paragraph 1-0 [1 2 3]', 'paragraph 3-1 [3]']);
  });

  it('collapses whitespace in an item text and joins parts with a blank', () => {
    const items = layOut(2, pages([[1, [block(1, '  The   storm\nwas ')]], [2, [block(2, ' still raging. ')]]]), true);
    expect(itemText(items[1]!)).toBe('The storm was still raging.');
  });
});
