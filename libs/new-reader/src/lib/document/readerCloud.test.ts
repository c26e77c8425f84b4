import { describe, expect, it } from 'vitest';
import { noCloud, readerCloud } from './readerCloud';

const books = [
  { id: 'b1', owner: 'teacher' },
  { id: 'own', owner: 'sam' },
  { id: 'stray', owner: 'someone' },
];
const clouds = {
  c1: { id: 'c1', name: 'Year 9 English', books: ['b1'] },
  c2: { id: 'c2', name: 'Science', resources: [{ type: 'Book', id: 'b1' }] },
  c3: { id: 'c3', name: 'Art', books: [] },
};

describe('readerCloud', () => {
  it.each([
    ['the link\'s cloud when it holds the book', 'b1', 'c2', 'c2'],
    ['the first cloud holding the book otherwise', 'b1', 'c3', 'c1'],
    ['no cloud of the user\'s for a book of someone else\'s in none of them', 'stray', 'c1', undefined],
  ])('picks %s', (_, bookId, cloudId, picked) => {
    expect(readerCloud(bookId, cloudId, books, clouds, 'sam').cloud?.id).toBe(picked);
  });

  it('opens the user\'s own upload in no cloud under the link\'s cloud id', () => {
    expect(readerCloud('own', 'c9', books, clouds, 'sam')).toEqual({ book: books[1], cloud: noCloud('c9') });
    expect(noCloud('c9')).toEqual({ id: 'c9', name: 'My Content', admins: [], books: [] });
  });

  it('gives nothing for a book the server did not list', () => {
    expect(readerCloud('missing', 'c1', books, clouds, 'sam')).toEqual({});
  });
});
