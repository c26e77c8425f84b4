import { describe, expect, it } from 'vitest';
import { canDeserializeRange, deserializeRange, getRangeTextContent, sanitiseRange, serializeRange } from './rangeText';

function page(html: string): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = html;
  document.body.append(root);
  return root;
}

function rangeOver(root: HTMLElement, from: [number[], number], to: [number[], number]): Range {
  const walk = (steps: number[]) => steps.reduce<Node>((node, step) => node.childNodes[step]!, root);
  const range = document.createRange();
  range.setStart(walk(from[0]), from[1]);
  range.setEnd(walk(to[0]), to[1]);
  return range;
}

describe('range serialisation', () => {
  it.each([
    ['within one text node', '<span>Rivers carve valleys</span>', [[0, 0], 7], [[0, 0], 12], '0/0:7,0/0:12', 'carve'],
    ['across spans of a text layer', '<span>one</span><span>two</span><span>three</span>', [[0, 0], 1], [[2, 0], 2], '0/0:1,0/2:2', 'netwoth'],
    ['from element boundaries', '<p><b>bold</b> and <i>italic</i></p>', [[0], 1], [[0], 3], '0:1,0:3', ' and italic'],
  ] as [string, string, [number[], number], [number[], number], string, string][])('round-trips a range %s', (_case, html, from, to, text, selected) => {
    const root = page(html);
    const range = rangeOver(root, from, to);
    expect(serializeRange(range, true, root)).toBe(text);
    const again = deserializeRange(text, root)!;
    expect(again.toString()).toBe(selected);
    expect([again.startContainer, again.startOffset, again.endContainer, again.endOffset]).toEqual([range.startContainer, range.startOffset, range.endContainer, range.endOffset]);
  });

  it('adds a checksum of the root\'s text unless omitted, and refuses one that no longer matches', () => {
    const root = page('<span>Rivers carve valleys</span>');
    const text = serializeRange(rangeOver(root, [[0, 0], 0], [[0, 0], 6]), false, root)!;
    expect(text).toMatch(/^0\/0:0,0\/0:6\{[0-9a-f]+\}$/);
    expect(canDeserializeRange(text, root)).toBe(true);
    root.firstChild!.textContent = 'Changed text';
    expect(canDeserializeRange(text, root)).toBe(false);
  });

  it.each([['garbage'], ['9/0:0,0/0:1'], ['0/0:99,0/0:100']])('cannot make a range again from %s', (text) => {
    expect(deserializeRange(text, page('<span>short</span>'))).toBeUndefined();
  });

  it('cuts a range to its container, and gives none for a range outside it', () => {
    const other = page('<span>another page</span>');
    const root = page('<span>this page</span>');
    const across = document.createRange();
    across.setStart(other.firstChild!.firstChild!, 3);
    across.setEnd(root.firstChild!.firstChild!, 4);
    const cut = sanitiseRange(across, root)!;
    expect(cut.serializedRange).toBe(':0,0/0:4');
    expect(cut.wrappedRange.toString()).toBe('this');
    expect(sanitiseRange(rangeOver(other, [[0, 0], 0], [[0, 0], 7]), root)).toBeUndefined();
  });
});

describe('getRangeTextContent', () => {
  it.each([
    ['a comma directly followed by a letter gains a space', '<p>rivers,valleys</p>', 'rivers, valleys'],
    ['a full stop already followed by a space gains none', '<p>End. Start</p>', 'End. Start'],
    ['paragraphs that run together are parted', '<p>First line.</p><p>Second line;</p><p>third</p>', 'First line. Second line; third'],
    ['a colon at the very start stays as it is', '<p>:start</p>', ':start'],
    ['a mark after a line break stays as it is', '<pre>one\n,two</pre>', 'one\n,two'],
  ])('%s', (_case, html, text) => {
    const root = page(html);
    const range = document.createRange();
    range.selectNodeContents(root);
    expect(getRangeTextContent(range)).toBe(text);
  });
});
