import { describe, expect, it, vi } from 'vitest';
import { getTileType, type TileType } from './tileType';
import { isFunction } from './isFunction';
import { personName } from './personName';
import { uuidV4 } from './uuidV4';

describe('personName', () => {
  it.each([
    ['first and last', { firstName: 'Ada', lastName: 'Lovelace' }, 'Ada Lovelace'],
    ['blanks around a lone first name', { firstName: '  Ada  ' }, 'Ada'],
    ['a lone last name', { firstName: null, lastName: 'Lovelace' }, 'Lovelace'],
    ['runs of white space inside', { firstName: 'Mary\t Ann', lastName: ' Evans ' }, 'Mary Ann Evans'],
    ['no names', {}, ''],
    ['no person', undefined, ''],
  ])('%s', (_case, person, name) => {
    expect(personName(person)).toBe(name);
  });
});

describe('uuidV4', () => {
  it('writes version 4, variant 1 identifiers', () => {
    for (let i = 0; i < 200; i++) {
      const id = uuidV4();
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    }
  });

  it('sets the version and variant bits whatever the random bytes', () => {
    const spy = vi.spyOn(globalThis.crypto, 'getRandomValues').mockImplementation((array) => {
      (array as Uint8Array).fill(0xff);
      return array;
    });
    expect(uuidV4()).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff');
    spy.mockRestore();
  });

  it('fails without a random source', () => {
    vi.stubGlobal('crypto', undefined);
    expect(() => uuidV4()).toThrow('Crypto api not available');
    vi.unstubAllGlobals();
  });
});

describe('getTileType', () => {
  it.each<[string, TileType]>([
    ['https://c.example/book.PDF', 'PDF'],
    ['https://c.example/book.pdf?download=1', 'WEB'],
    ['https://c.example/clip.webm', 'VIDEO'],
    ['https://c.example/story.epub', 'EPUB'],
    ['https://c.example/photo.JPEG', 'IMAGE'],
    ['https://c.example/plan.docx', 'DOCX'],
    ['https://c.example/deck.pptx', 'PPTX'],
    ['https://c.example/marks.xlsx', 'XLSX'],
    ['https://c.example/talk.m4a', 'AUDIO'],
    ['https://c.example/pdf', 'WEB'],
    ['https://c.example/', 'WEB'],
  ])('%s is %s', (address, type) => {
    expect(getTileType(address)).toBe(type);
  });
});

describe('isFunction', () => {
  it.each([
    ['a plain function', () => 1, true],
    ['a class', class {}, true],
    ['an asynchronous function', async () => 1, false],
    ['a generator function', function* () {}, false],
    ['an object', {}, false],
  ])('%s', (_case, value, expected) => {
    expect(isFunction(value)).toBe(expected);
  });
});
