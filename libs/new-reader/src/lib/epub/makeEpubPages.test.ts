import ePub from 'epubjs';
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { fixtures } from '@lumenleaf/servers';
import { disarmSection } from './sectionPolicy';
import { makeEpubPages } from './makeEpubPages';

/** The test book as the viewer opens it: from its bytes, every section disarmed as it loads. */
async function openTestBook() {
  (globalThis as { JSZip?: unknown }).JSZip = JSZip;
  const bytes = (await fixtures['eight-chapters.epub']!()) as Uint8Array;
  const book = ePub(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  book.spine.hooks.content.register((doc: Document) => disarmSection(doc));
  await book.opened;
  return book;
}

describe('making a book\'s pages', () => {
  // Pages made by earlier openings are stored with the book, and notes and statistics count them: the
  // pages made here must be the engine's own, start for start.
  it('cuts the very pages the engine makes, and leaves them as its locations', async () => {
    const engine = await openTestBook();
    const theirs = await engine.locations.generate(1000);
    const book = await openTestBook();
    const ours = await makeEpubPages(book, 1000);
    expect(ours.length).toBeGreaterThan(20);
    expect(ours).toEqual(theirs);
    expect(JSON.parse(book.locations.save())).toEqual(theirs);
    expect(book.locations.cfiFromLocation(11)).toBe(theirs[11]);
  }, 20_000);
});
