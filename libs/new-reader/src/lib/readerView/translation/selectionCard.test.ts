import { describe, expect, it } from 'vitest';
import { cardTexts, placeCard } from './selectionCard';

describe('what a selection sends', () => {
  it.each([
    ['a word with its sentence', 'harbour', 'The harbour was calm.', ['harbour', 'The harbour was calm.']],
    ['a whole sentence once', 'The harbour was calm.', 'The harbour was calm.', ['The harbour was calm.']],
    ['200 characters are still a phrase', 'a'.repeat(200), 'b', ['a'.repeat(200), 'b']],
    ['a passage nothing', 'a'.repeat(201), 'b', []],
  ])('%s', (_, text, sentence, sent) => {
    expect(cardTexts(text, sentence)).toEqual(sent);
  });
});

describe('where the card stands', () => {
  const column = { width: 600, height: 500 };
  const card = { width: 288, height: 120 };
  const at = (top: number, left = 280, right = 320) => ({ top, bottom: top + 20, left, right });
  it.each([
    ['8 pixels below the selection, centred on it', at(100), card, { left: 156, top: 128 }],
    ['above it when it does not fit below', at(400), card, { left: 156, top: 272 }],
    ['kept 12 pixels inside the left side', at(100, 0, 40), card, { left: 12, top: 128 }],
    ['kept 12 pixels inside the right side', at(100, 560, 600), card, { left: 300, top: 128 }],
    ['pushed up from the bottom on the roomier lower side', at(150), { width: 288, height: 400 }, { left: 156, top: 92 }],
    ['pushed down from the top on the roomier upper side', at(300), { width: 288, height: 400 }, { left: 156, top: 8 }],
    ['from 8 pixels at the top when taller than the column', at(100), { width: 288, height: 900 }, { left: 156, top: 8 }],
  ])('%s', (_, selection, size, place) => {
    expect(placeCard(selection, column, size)).toEqual({ ...place, maxHeight: 484 });
  });
});
