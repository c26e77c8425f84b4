import { describe, expect, test } from 'vitest';
import { render } from '@testing-library/react';
import { HtmlContent } from '../html';
import { roundTrip } from './testEditor';

// Each stored form is read into the editor and written out again; a second trip must change nothing.
describe('what the editor writes comes back unchanged', () => {
  test.each([
    ['every list type', ['decimal', 'lower-alpha', 'upper-alpha', 'lower-roman', 'upper-roman'].map((type) => `lmf-list-[${type}]`), 'ol'],
    ['a disc list', ['lmf-list-[disc]'], 'ul'],
  ])('%s', (_name, markers, tag) => {
    for (const marker of markers) {
      const html = roundTrip(`<${tag} class="lmf-ml-6 lmf-mb-1 ${marker}"><li>one</li></${tag}>`);
      expect(html).toContain(`<${tag} class="lmf-ml-6 lmf-mb-1 ${marker}">`);
      expect(roundTrip(html)).toBe(html);
    }
  });

  test.each([
    ['start 3 and the numbers as values', '<ol class="lmf-ml-6 lmf-mb-1 lmf-list-[decimal]" start="3"><li>a</li><li>b</li></ol>', ['start="3"', '<li value="3">', '<li value="4">']],
    [
      'a nested item, marked and without a number',
      '<ol class="lmf-ml-6 lmf-mb-1 lmf-list-[decimal]"><li>a</li><li class="lmf-list-none"><ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-roman]"><li>i</li></ol></li></ol>',
      ['<li class="lmf-list-none"><ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-roman]"><li>'],
    ],
    [
      'checked and unchecked items',
      '<ul class="lmf-ml-6 lmf-mb-1 lmf-list-check"><li role="checkbox" aria-checked="true">done</li><li role="checkbox" aria-checked="false">open</li></ul>',
      ['lmf-list-check', 'role="checkbox" aria-checked="true"', 'role="checkbox" aria-checked="false"'],
    ],
    ['each colour', '<p><span style="color: #ef4444">r</span><span style="color: #3b82f6">b</span></p>', ['color: #ef4444', 'color: #3b82f6']],
    ['each size', '<p><span style="font-size: 14px">s</span><span style="font-size: 24px">xl</span></p>', ['font-size: 14px', 'font-size: 24px']],
    ['alignments', '<p style="text-align: center">c</p><p style="text-align: right">r</p>', ['text-align: center', 'text-align: right']],
    [
      'a table with widths, a row height, a span, a cell colour, an alignment and header flags',
      '<table><colgroup><col style="width: 120px"><col style="width: 200px"></colgroup><tr><th>A</th><td style="background-color: #fecaca; vertical-align: middle">B</td></tr><tr style="height: 50px"><td colspan="2">C</td></tr></table>',
      ['<col style="width: 120px;">', '<col style="width: 200px;">', '<th ', 'background-color: rgb(254, 202, 202)', 'vertical-align: middle', '<tr style="height: 50px;">', 'colspan="2"'],
    ],
  ])('%s', (_name, html, expected) => {
    const written = roundTrip(html);
    for (const part of expected) expect(written).toContain(part);
    expect(roundTrip(written)).toBe(written);
  });

  test('an ol typed "a" without a class is decimal in the editor and lower-alpha where it is shown', () => {
    expect(roundTrip('<ol type="a"><li>x</li></ol>')).toContain('lmf-list-[decimal]');
    const { container } = render(<HtmlContent html='<ol type="a"><li>x</li></ol>' />);
    expect(container.querySelector('ol')?.className).toContain('lmf-list-[lower-alpha]');
  });

  test('what is loaded is made safe first, and top-level text is wrapped', () => {
    const html = roundTrip('loose <a href="javascript:alert(1)">link</a><script>alert(1)</script><p class="lmf-fixed lmf-inset-0">over</p>');
    expect(html).not.toContain('javascript:');
    expect(html).not.toContain('script');
    expect(html).not.toContain('lmf-fixed');
    expect(html.startsWith('<p')).toBe(true);
  });
});

test('a lettered list right after a numbered one stays a list of its own', () => {
  const html = roundTrip(
    '<ol class="lmf-ml-6 lmf-mb-1 lmf-list-[decimal]"><li>one</li></ol><ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-alpha]"><li>a</li></ol><ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-alpha]"><li>b</li></ol>',
  );
  expect(html.match(/<ol /g)).toHaveLength(2);
  expect(html).toContain('lmf-list-[lower-alpha]"><li value="1"><span style="white-space: pre-wrap;">a</span></li><li value="2">');
});
