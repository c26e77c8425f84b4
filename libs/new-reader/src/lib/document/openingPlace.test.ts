import { describe, expect, it } from 'vitest';
import { addressPlaceOf, openingPlace } from './openingPlace';

const CFI = 'epubcfi(/6/8!/4/2/1:0)';
const SAVED_CFI = 'epubcfi(/6/4!/4/10/1:0)';

describe('the place of an address', () => {
  it.each([
    [CFI, { cfi: CFI }],
    ['12', { page: 12 }],
    ['12abc', { page: 12 }],
    ['007', { page: 7 }],
    ['xyz', undefined],
    ['epubcfi', undefined],
    ['-3', undefined],
    ['', undefined],
    [null, undefined],
  ])('%j is %j', (p, place) => {
    expect(addressPlaceOf(p)).toEqual(place);
  });
});

describe('where a book opens', () => {
  it.each([
    // PDF: the page of the address, else the saved page.
    ['PDF', '12', '40', '12'],
    ['PDF', '12abc', '40', '12'],
    ['PDF', '12abc', undefined, '12'],
    ['PDF', 'xyz', '40', '40'],
    ['PDF', '', '40', '40'],
    ['PDF', null, '40', '40'],
    ['PDF', CFI, '40', '40'],
    ['PDF', 'xyz', undefined, undefined],
    ['PDF', null, '', undefined],
    // EPUB: the address's CFI or page, else the saved CFI; a saved text that is no CFI is no place.
    ['EPUB', CFI, SAVED_CFI, CFI],
    ['EPUB', '12', SAVED_CFI, '12'],
    ['EPUB', '12abc', SAVED_CFI, '12'],
    ['EPUB', 'xyz', SAVED_CFI, SAVED_CFI],
    ['EPUB', '', SAVED_CFI, SAVED_CFI],
    ['EPUB', null, SAVED_CFI, SAVED_CFI],
    ['EPUB', 'xyz', 'xyz', undefined],
    ['EPUB', null, '40', undefined],
    ['EPUB', null, undefined, undefined],
  ] as const)('%s with p %j and saved %j opens at %j', (type, p, saved, place) => {
    expect(openingPlace(type, p, saved)).toBe(place);
  });
});
