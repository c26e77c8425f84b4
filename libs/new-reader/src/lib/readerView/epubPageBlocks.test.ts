import { describe, expect, it } from 'vitest';
import { paragraphStartAround, stretchBlocks } from './epubPageBlocks';
import { blockText } from './readerText';

const SECTION = `<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Chapter</title></head>
<body>
  <h1>Chapter One</h1>
  <div class="wrapper">
    <p id="first">The first   paragraph
      runs over two lines.</p>
    <p id="empty">   </p>
    <blockquote><p id="quoted">A quoted <em>paragraph</em>.</p></blockquote>
  </div>
  <ul><li id="item">An item of a list</li></ul>
  <p id="long">A long paragraph that the next page starts inside of, and that ends much later.</p>
  <p id="last">The last paragraph.</p>
</body></html>`;

const parse = () => new DOMParser().parseFromString(SECTION, 'application/xhtml+xml');

/** A collapsed range inside the text of the element with this id, `offset` characters into its first text. */
function at(doc: Document, id: string, offset = 0): Range {
  const node = doc.getElementById(id)!.firstChild!;
  const range = doc.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  return range;
}

const texts = (doc: Document, from?: Range, to?: Range) => stretchBlocks(doc, 3, from, to).map((block) => `${block.kind === 'heading' ? 'H' : 'P'}: ${blockText(block)}`);

describe('stretchBlocks', () => {
  it('takes the innermost block elements of the whole section, their text collapsed, empty ones skipped', () => {
    expect(texts(parse())).toEqual([
      'H: Chapter One',
      'P: The first paragraph runs over two lines.',
      'P: A quoted paragraph.',
      'P: An item of a list',
      'P: A long paragraph that the next page starts inside of, and that ends much later.',
      'P: The last paragraph.',
    ]);
  });

  it.each([
    ['from the top of the section to a page starting inside a paragraph', undefined, ['long', 10], ['H: Chapter One', 'P: The first paragraph runs over two lines.', 'P: A quoted paragraph.', 'P: An item of a list', 'P: A long paragraph that the next page starts inside of, and that ends much later.']],
    ['from a page start inside a paragraph to the end: that paragraph shows on the page before', ['long', 10], undefined, ['P: The last paragraph.']],
    ['a page starting at a paragraph\'s first character holds it', ['item', 0], ['last', 0], ['P: An item of a list', 'P: A long paragraph that the next page starts inside of, and that ends much later.']],
    ['a page inside one long paragraph holds no block', ['long', 10], ['long', 40], []],
  ] as const)('%s', (_, from, to, expected) => {
    const doc = parse();
    expect(texts(doc, from && at(doc, from[0], from[1]), to && at(doc, to[0], to[1]))).toEqual(expected);
  });

  it('reads only text: the runs are added text, and no node of the section is handed out', () => {
    const blocks = stretchBlocks(parse(), 3, undefined, undefined);
    for (const block of blocks) for (const run of block.runs) expect(run).toEqual({ text: run.text, item: -1, start: 0, end: 0 });
    expect(blocks.every((block) => block.page === 3)).toBe(true);
  });
});

describe('paragraphStartAround', () => {
  it('finds the first text of the block element around a point inside a paragraph', () => {
    const doc = parse();
    expect(paragraphStartAround(at(doc, 'long', 40))).toBe(doc.getElementById('long')!.firstChild);
    const quoted = doc.getElementById('quoted')!;
    const inside = doc.createRange();
    inside.setStart(quoted.querySelector('em')!.firstChild!, 3);
    expect(paragraphStartAround(inside)).toBe(quoted.firstChild);
  });
});
