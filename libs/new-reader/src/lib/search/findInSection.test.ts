import { describe, expect, it } from 'vitest';
import { excerptOf, findInSection } from './findInSection';

/** A section's document, and a CFI stand-in that names the node's text and the range's offsets. */
function section(html: string) {
  const doc = document.implementation.createHTMLDocument('section');
  doc.body.innerHTML = html;
  const cfi = (range: Range) => `${range.startContainer.textContent}|${range.startOffset}-${range.endOffset}|${range.toString()}`;
  return { doc, cfi };
}

const find = (html: string, query: string, caseSensitive = false) => {
  const { doc, cfi } = section(html);
  return findInSection(doc, cfi, query, caseSensitive).map((match) => match.cfi.split('|').slice(1).join('|'));
};

describe('findInSection', () => {
  it.each<[string, string, string, boolean, string[]]>([
    ['every occurrence, in document order', '<p>river and river</p><p>River</p>', 'river', false, ['0-5|river', '10-15|river', '0-5|River']],
    ['case kept when asked', '<p>river River</p>', 'River', true, ['6-11|River']],
    ['overlapping matches', '<p>zzzz</p>', 'zz', false, ['0-2|zz', '1-3|zz', '2-4|zz']],
    ['curly quotes found by straight ones', '<p>She wrote “lantern” twice</p>', '"lantern"', false, ['10-19|“lantern”']],
    ['a straight quote found by a curly one', "<p>the keeper's log</p>", '’s', false, ['10-12|\'s']],
    ['½ found by the three characters', '<p>Add ½ cup</p>', '1/2 cup', false, ['4-9|½ cup']],
    ['a match after ½ placed on the node\'s own offsets', '<p>½ then cup</p>', 'cup', false, ['7-10|cup']],
    ['part of ½ takes the whole character', '<p>a ¾ b</p>', '3/', false, ['2-3|¾']],
    ['never across two text nodes', '<p>riv<b>er</b></p>', 'river', false, []],
    ['an empty query finds nothing', '<p>river</p>', '', false, []],
  ])('%s', (_case, html, query, caseSensitive, expected) => {
    expect(find(html, query, caseSensitive)).toEqual(expected);
  });

  it('leaves out a match the engine cannot name and goes on', () => {
    const { doc } = section('<p>one river</p><p>two river</p>');
    let calls = 0;
    const matches = findInSection(doc, (range) => {
      if (calls++ === 0) throw new Error('no CFI');
      return range.startContainer.textContent ?? '';
    }, 'river', false);
    expect(matches.map((match) => match.cfi)).toEqual(['two river']);
  });
});

describe('excerptOf', () => {
  it('gives a short node whole', () => {
    expect(excerptOf('A short line.', 2)).toBe('A short line.');
  });

  it('gives 75 characters either side of a match in a long node, marked as cut', () => {
    const text = `${'a'.repeat(200)}MATCH${'b'.repeat(200)}`;
    const excerpt = excerptOf(text, 200);
    expect(excerpt).toBe(`...${'a'.repeat(75)}MATCH${'b'.repeat(70)}...`);
  });

  it('starts a long node\'s excerpt at its beginning for a match near it', () => {
    const text = `MATCH${'b'.repeat(200)}`;
    expect(excerptOf(text, 0)).toBe(`...MATCH${'b'.repeat(70)}...`);
  });
});
