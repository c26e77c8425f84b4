import { describe, expect, it } from 'vitest';
import { listenParts, listenPassage } from './listenParts';

const page = 'The boats lay still. The children played on the stones until supper. Then night came.';

describe('listenParts', () => {
  it('gives each covered sentence whole, from the word the selection starts in to where it ends', () => {
    const start = page.indexOf('ildren');
    const end = page.indexOf('Then') + 'Then'.length;
    expect(listenParts(page, { start, end }, 'en')).toEqual([
      { sentence: 'The children played on the stones until supper.', from: 4, stretch: 'children played on the stones until supper.' },
      { sentence: 'Then night came.', from: 0, to: 4, stretch: 'Then' },
    ]);
  });

  it('reads a selection that is the whole text as it stands', () => {
    expect(listenParts('Hello there.', { start: 0, end: 12 }, 'en')).toEqual([{ sentence: 'Hello there.', from: 0, stretch: 'Hello there.' }]);
  });
});

describe('listenPassage', () => {
  it.each([
    ['found in the page', 'children played', page, { start: 25, end: 40 }],
    ['across a line break of the page text', 'boats lay still.\nThe children', 'The boats lay still.\nThe children played.', { start: 4, end: 33 }],
    ['not found: the selection alone', 'something else', page, { start: 0, end: 14 }],
  ])('%s', (_name, selected, text, range) => {
    expect(listenPassage(selected, text).range).toEqual(range);
  });
});
