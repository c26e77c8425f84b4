import { describe, expect, it } from 'vitest';
import { cloudBookIds, cloudHasBook, type CloudBookLists } from './cloudBooks';

const mixed: CloudBookLists = {
  books: ['b2', 'b1'],
  resources: [
    { type: 'Book', id: 'b1' },
    { type: 'Book', id: 'b3' },
    { type: 'Video', id: 'x1' },
  ],
};

describe('cloudBookIds', () => {
  it.each<[string, CloudBookLists | null | undefined, string[]]>([
    ['legacy order first, then new book resources', mixed, ['b2', 'b1', 'b3']],
    ['no lists at all', {}, []],
    ['no cloud', undefined, []],
    ['empty ids and id-less resources skipped', { books: ['', null, 'b1'], resources: [{ type: 'Book' }] }, ['b1']],
    ['repeats in the legacy list', { books: ['b1', 'b1'], resources: null }, ['b1']],
  ])('%s', (_case, cloud, ids) => {
    expect(cloudBookIds(cloud)).toEqual(ids);
  });
});

describe('cloudHasBook', () => {
  it.each<[string, CloudBookLists | null, string | null | undefined, boolean]>([
    ['a book from the resources', mixed, 'b3', true],
    ['a video resource is no book', mixed, 'x1', false],
    ['an empty id', mixed, '', false],
    ['no id', mixed, undefined, false],
    ['no cloud', null, 'b1', false],
  ])('%s', (_case, cloud, id, has) => {
    expect(cloudHasBook(cloud, id)).toBe(has);
  });
});
