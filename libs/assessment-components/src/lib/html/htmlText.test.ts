import { describe, expect, it } from 'vitest';
import { EMPTY_EDITOR_HTML, htmlToPlainText, humanizeKey, isNonEmptyHtml } from './htmlText';

describe('whether rich text says anything', () => {
  it.each([
    [EMPTY_EDITOR_HTML, false],
    ['  <p><br/></p> ', false],
    ['<p></p>', false],
    ['<p>&nbsp;</p>', false],
    ['<p> <strong> </strong></p>', false],
    ['', false],
    [null, false],
    [42, false],
    ['<p>Hello</p>', true],
    ['plain words', true],
  ])('isNonEmptyHtml(%j) is %s', (value, expected) => {
    expect(isNonEmptyHtml(value)).toBe(expected);
  });

  it('gives the text content, trimmed', () => {
    expect(htmlToPlainText('<p> Fish &amp; <em>chips</em> </p><script>x</script>')).toBe('Fish & chips x');
  });

  it.each([
    ['startingQuestionNumber', 'Starting Question Number'],
    ['requiredDefault', 'Required Default'],
    ['name', 'Name'],
  ])('labels %s as %s', (key, label) => {
    expect(humanizeKey(key)).toBe(label);
  });
});
