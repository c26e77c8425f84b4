import { describe, expect, it } from 'vitest';
import { FuzzySearcher } from './FuzzySearcher';

const clouds = [
  { id: 'c1', name: 'Year 9 English' },
  { id: 'c2', name: 'Year 10 Science' },
  { id: 'c3', name: 'Engineering Club' },
  { id: 'c4', name: 'Art & Design' },
];

describe('FuzzySearcher', () => {
  const searcher = new FuzzySearcher(clouds, { keySelector: (cloud) => cloud.name });
  const names = (query: string) => searcher.search(query).map((cloud) => cloud.name);

  it.each([
    ['case is ignored', 'SCIENCE', ['Year 10 Science']],
    ['a typo with swapped letters', 'sceince', ['Year 10 Science']],
    ['symbols are ignored', 'art design', ['Art & Design']],
    ['a substring anywhere in the key', 'club', ['Engineering Club']],
    ['too far from every key', 'mathematics', []],
  ])('%s', (_case, query, expected) => {
    expect(names(query)).toEqual(expected);
  });

  it('puts the better match first', () => {
    expect(names('engl')[0]).toBe('Year 9 English');
  });
});
