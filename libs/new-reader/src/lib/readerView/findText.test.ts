import { describe, expect, it } from 'vitest';
import { findText, findWholeText } from './findText';

const found = (text: string, passage: string, finder = findText) => {
  const at = finder(text, passage);
  return at && text.slice(at.start, at.end);
};

describe('findText', () => {
  it.each([
    ['curly quotes in the text, straight in the passage', 'She said, “It’s here,” and left.', '"It\'s here,"', '“It’s here,”'],
    ['straight quotes in the text, curly in the passage', 'He wrote "don\'t" twice.', '“don’t”', '"don\'t"'],
    ['a hyphen at a line end in the text', 'the infor-  mation age', 'information age', 'infor-  mation age'],
    ['a hyphen in the passage the text has joined', 'the information age', 'infor- mation', 'information'],
    ['line breaks and runs of blanks', 'one  two\nthree', 'one two three', 'one  two\nthree'],
    ['a hyphen between a letter and a number stays', 'Route A-12 north', 'A12', undefined],
    ['a passage of one character gives nothing', 'a b c', ' b ', undefined],
    ['a passage not in the text gives nothing', 'a b c', 'd e', undefined],
  ])('%s', (_, text, passage, expected) => expect(found(text, passage)).toBe(expected));

  it('looks for the first 120 characters only; the whole passage must match for findWholeText', () => {
    const start = 'x'.repeat(130);
    const text = `Before. ${start} and the rest.`;
    const passage = `${start} and something else.`;
    expect(found(text, passage)).toBe('x'.repeat(120));
    expect(findWholeText(text, passage)).toBeUndefined();
    expect(found(text, `${start} and the rest.`, findWholeText)).toBe(`${start} and the rest.`);
  });
});
