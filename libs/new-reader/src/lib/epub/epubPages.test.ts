import { describe, expect, it } from 'vitest';
import { epubPageIndexOfCfi, pageOfCfi, readStoredPages } from './epubPages';

// Stand-in CFIs ordered by their one number, compared the way the engine orders places.
const cfi = (n: number) => `epubcfi(/6/${n})`;
const compare = (a: string, b: string) => Number(/\/6\/(\d+)/.exec(a)![1]) - Number(/\/6\/(\d+)/.exec(b)![1]);
const starts = [cfi(10), cfi(20), cfi(30), cfi(40)];

describe('pageOfCfi', () => {
  it.each([
    ['before the first start', cfi(5), 1],
    ['exactly at the first start', cfi(10), 1],
    ['inside page 2', cfi(25), 2],
    ['exactly at the start of page 3', cfi(30), 3],
    ['past the last start', cfi(99), 4],
  ])('%s', (_, place, page) => {
    expect(pageOfCfi(starts, place, compare)).toBe(page);
  });

  it('gives nothing without pages, for a text that is no CFI, or when comparing fails', () => {
    expect(pageOfCfi([], cfi(25), compare)).toBeUndefined();
    expect(pageOfCfi(starts, '12', compare)).toBeUndefined();
    expect(pageOfCfi(starts, undefined, compare)).toBeUndefined();
    const broken = () => {
      throw new Error('bad cfi');
    };
    expect(pageOfCfi(starts, cfi(25), broken)).toBeUndefined();
  });

  it('turns a CFI into a page index from 0, 0 while the pages are unknown', () => {
    const book = { locations: { _locations: starts, epubcfi: { compare } } };
    expect(epubPageIndexOfCfi(book, cfi(35))).toBe(2);
    expect(epubPageIndexOfCfi({ locations: { epubcfi: { compare } } }, cfi(35))).toBe(0);
    expect(epubPageIndexOfCfi(undefined, cfi(35))).toBe(0);
  });
});

describe('readStoredPages', () => {
  it.each([
    ['the engine\'s saved form', JSON.stringify(starts), starts],
    ['an empty list', '[]', []],
    ['no text', undefined, undefined],
    ['a text that is no JSON', 'epubcfi(/6/10', undefined],
    ['JSON that is no list', '{"0":"epubcfi(/6/10)"}', undefined],
    ['a list holding other than CFIs', JSON.stringify([cfi(10), 20]), undefined],
  ])('%s', (_, text, read) => {
    expect(readStoredPages(text)).toEqual(read);
  });
});
