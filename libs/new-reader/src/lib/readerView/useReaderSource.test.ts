import { describe, expect, it, vi } from 'vitest';
import type { EpubHandle } from '../epub/EpubDocumentContext';
import type { TextDocument } from './loadPageBlocks';
import { epubSource, pdfSource } from './useReaderSource';

const document = { numPages: 20, getPage: vi.fn() } as unknown as TextDocument;

describe('the PDF source', () => {
  it('labels pages by the PDF’s labels, reads locations as page numbers and follows only to another page', () => {
    const setLocation = vi.fn();
    const latest = { current: { location: '4', setLocation } };
    const source = pdfSource(document, [{ value: '1', label: 'i' }], latest);
    expect([source.labelOf(1), source.labelOf(2)]).toEqual(['i', '2']);
    expect([source.pageOf('7'), source.pageOf(9), source.pageOf('0'), source.pageOf('epubcfi(/6/2)')]).toEqual([7, 9, undefined, undefined]);
    expect(source.currentPage()).toBe(4);
    source.follow(4);
    expect(setLocation).not.toHaveBeenCalled();
    source.follow(5);
    expect(setLocation).toHaveBeenCalledWith('5');
    expect(source.locationOf(5)).toBe('5');
    expect(source.joinsPages).toBe(true);
  });
});

describe('the EPUB source', () => {
  // CFIs compared by their number: "epubcfi(/6/<n>)".
  const cfi = (n: number) => `epubcfi(/6/${n})`;
  const order = (text: string) => Number(/\/6\/(\d+)/.exec(text)![1]);
  const starts = [cfi(10), cfi(20), cfi(30), cfi(40)];

  function handle(shown: { start: number; end: number } | undefined) {
    const display = vi.fn(() => Promise.resolve());
    const engine = {
      book: { locations: { epubcfi: { compare: (a: string, b: string) => order(a) - order(b) } } },
      rendition: { currentLocation: () => (shown ? { start: { cfi: cfi(shown.start) }, end: { cfi: cfi(shown.end) } } : null), display },
    } as unknown as EpubHandle;
    return { engine, display };
  }

  it('reads a CFI as the page it lies on and the place shown as the current page, else the stored page index', () => {
    const { engine } = handle({ start: 25, end: 29 });
    const latest = { current: { location: '0', setLocation: vi.fn() } };
    const source = epubSource(engine, starts, latest);
    expect([source.numPages, source.labelOf(3), source.joinsPages]).toEqual([4, '3', false]);
    expect([source.pageOf(cfi(35)), source.pageOf(cfi(5)), source.pageOf('3')]).toEqual([3, 1, 3]);
    expect(source.currentPage()).toBe(2);
    expect(epubSource(handle(undefined).engine, starts, { current: { location: '2', setLocation: vi.fn() } }).currentPage()).toBe(3);
    expect([source.locationOf(2), source.locationOf(9)]).toEqual([cfi(20), cfi(10)]);
  });

  it.each([
    ['the view starts on the page', { start: 25, end: 29 }, 2, false],
    ['the view holds the page’s start', { start: 18, end: 22 }, 2, false],
    ['the view is elsewhere', { start: 18, end: 22 }, 4, true],
  ])('follows a page unless it is already there: %s', (_, shown, page, moves) => {
    const { engine, display } = handle(shown);
    epubSource(engine, starts, { current: { location: '0', setLocation: vi.fn() } }).follow(page);
    expect(display.mock.calls).toEqual(moves ? [[cfi(page * 10)]] : []);
  });
});
