import { describe, expect, it } from 'vitest';
import cases from './fixtures/pdfTextItems.json';
import { isPageNumber, marginKeys, pageBlocks, type PdfTextItem } from './pageBlocks';
import { blockText } from './readerText';

type Row = [string, number, number, number, number, boolean?];
const PAGE_HEIGHT = 792;

const itemsOf = (rows: readonly unknown[]): PdfTextItem[] =>
  (rows as Row[]).map(([str, x, y, size, width, hasEOL]) => ({ str, transform: [size, 0, 0, size, x, y], width, height: size, hasEOL: Boolean(hasEOL) }));

describe('pageBlocks', () => {
  it.each(cases.cases.map((c) => [c.name, c] as const))('%s', (_, c) => {
    const items = itemsOf(c.items);
    const repeated = new Set(((c as { neighbours?: unknown[][] }).neighbours ?? []).flatMap((rows) => [...marginKeys(itemsOf(rows), PAGE_HEIGHT)]));
    const blocks = pageBlocks(items, 5, PAGE_HEIGHT, (c as { label?: string }).label ?? '5', repeated);
    expect(blocks.map((block) => `${block.kind === 'heading' ? 'H' : 'P'}: ${blockText(block)}`)).toEqual(c.expected);
    for (const block of blocks) {
      expect(block.page).toBe(5);
      // Every run of an item still names the characters it came from (small capitals change only their case).
      for (const run of block.runs.filter((r) => r.item >= 0)) expect(items[run.item]!.str.slice(run.start, run.end).toUpperCase()).toBe(run.text.toUpperCase());
    }
  });
});

describe('isPageNumber', () => {
  it.each([
    ['12', '', true],
    ['Page 7', '', true],
    ['PAGE xii', '', true],
    ['– 12 –', '', true],
    ['-3-', '', true],
    ['mcmxcix', '', true],
    ['A-3', 'A-3', true],
    ['A-3', 'A-4', false],
    ['iix', '', false],
    ['Chapter 3', '', false],
    ['12 Main Street', '', false],
  ])('%s (label %s) → %s', (text, label, expected) => expect(isPageNumber(text, label)).toBe(expected));
});
