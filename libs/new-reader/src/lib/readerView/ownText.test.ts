import { beforeEach, describe, expect, it } from 'vitest';
import { itemText } from './layOut';
import { ownTextItems, readOwnText, writeOwnText } from './ownText';

describe('ownTextItems', () => {
  it.each([
    ['two paragraphs at a blank line', 'First one.\n\nSecond one.', ['First one.', 'Second one.']],
    ['a single line break is a blank', 'One line\nand the next.', ['One line and the next.']],
    ['Windows and old Mac line ends, a blank line of spaces', 'A\r\n \r\nB\rC', ['A', 'B C']],
    ['runs of whitespace collapse, empty paragraphs go', '  a   b \n\n\n\n\t\n c  ', ['a b', 'c']],
    ['nothing', '   \n\n ', []],
  ])('%s', (_, text, expected) => {
    const items = ownTextItems(text);
    expect(items.map(itemText)).toEqual(expected);
    expect(items.map((item) => item.key)).toEqual(expected.map((__, index) => `text-${index}`));
    expect(items.every((item) => item.parts.length === 1 && item.parts[0]!.page === 1)).toBe(true);
  });
});

describe('the stored own text', () => {
  beforeEach(() => sessionStorage.clear());

  it('is kept per user, and the one shared by everybody is removed on every read', () => {
    sessionStorage.setItem('lmf-own-text', JSON.stringify({ text: 'shared' }));
    writeOwnText('sam', { text: 'Sam wrote this.', lang: 'fr' });
    writeOwnText(null, { text: 'Before signing in.' });
    expect(readOwnText('ava')).toEqual({ text: '' });
    expect(sessionStorage.getItem('lmf-own-text')).toBeNull();
    expect(readOwnText('sam')).toEqual({ text: 'Sam wrote this.', lang: 'fr' });
    expect(readOwnText(undefined)).toEqual({ text: 'Before signing in.' });
    expect(sessionStorage.getItem('lmf-own-text.signed-out')).not.toBeNull();
  });

  it.each([
    ['not JSON', '{'],
    ['not a record', '"text"'],
    ['fields of the wrong kind', JSON.stringify({ text: 3, lang: false })],
  ])('reads %s as an empty page', (_, stored) => {
    sessionStorage.setItem('lmf-own-text.sam', stored);
    expect(readOwnText('sam')).toEqual({ text: '' });
  });
});
