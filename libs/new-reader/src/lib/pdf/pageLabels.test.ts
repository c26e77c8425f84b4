// @vitest-environment node
// The contents and labels as the engine reads them from the generated test books.
import { fixtures, longPdf } from '@lumenleaf/servers';
import { getDocument, type PDFDocumentProxy } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makePageLabels, makePageLabelsByLocation, outlineToTOC } from './pageLabels';

async function open(name: string | Uint8Array): Promise<PDFDocumentProxy> {
  const data = typeof name === 'string' ? await fixtures[name]!() : name;
  return getDocument({ data, isEvalSupported: false }).promise;
}

describe('labels and outline of a PDF', () => {
  let sample: PDFDocumentProxy;
  beforeAll(async () => {
    sample = await open('reader-sample.pdf');
  });
  afterAll(() => sample.destroy());

  it('labels pages with the PDF\'s own labels, keyed by page number', async () => {
    const labels = await makePageLabels(sample);
    expect(labels.map((l) => l.label)).toEqual(['i', 'ii', 'iii', '1', '2', '3', '4', '5', '6', '7', '8', '9']);
    expect(labels[3]).toEqual({ value: '4', label: '1' });
    expect(makePageLabelsByLocation(labels)['12']).toEqual({ value: '12', label: '9' });
  });

  it('turns the outline into nested contents entries whose destinations lead to their pages', async () => {
    const toc = outlineToTOC(await sample.getOutline());
    expect(toc.map((item) => item.title)).toEqual(['Front matter', 'Part One', 'Part Two']);
    expect(toc[1]!.items!.map((item) => item.title)).toEqual(['Chapter 1', 'Chapter 2: The wide page']);
    const chapter = toc[2]!.items![0]!;
    expect(chapter.dest).toBe('chapter-3');
    expect((await sample.getPageIndex((await sample.getDestination('chapter-3'))![0])) + 1).toBe(10);
    const last = chapter.items![0]!;
    expect(last).toMatchObject({ title: 'Last section', newWindow: false, items: [] });
    const [ref] = last.dest as [{ num: number; gen: number }];
    expect((await sample.getPageIndex(ref)) + 1).toBe(12);
  });

  it('has an internal and an outside link on page 2, and a landscape page 6', async () => {
    const links = await (await sample.getPage(2)).getAnnotations();
    expect(links.map((link) => link.url ?? 'internal')).toEqual(['internal', 'https://example.org/lumenleaf-outside-link']);
    const wide = (await sample.getPage(6)).getViewport({ scale: 1 });
    expect(wide.width).toBeGreaterThan(wide.height);
  });

  it.each(['corrupt.pdf', 'empty.pdf'])('cannot open %s', async (name) => {
    await expect(open(name)).rejects.toThrow();
  });
});

describe('labels of a PDF without its own', () => {
  it('numbers the pages of a PDF without labels from 1', async () => {
    const long = await open(await longPdf(3));
    const labels = await makePageLabels(long);
    expect(labels).toEqual([1, 2, 3].map((n) => ({ value: String(n), label: String(n) })));
    await long.destroy();
  });
});
