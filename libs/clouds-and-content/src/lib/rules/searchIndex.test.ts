import { describe, expect, it } from 'vitest';
import { buildLibrarySearch, type ResultGroup } from './searchIndex';
import type { CloudWithBooks } from './specialClouds';
import { book, cloud } from './testRecords';

function pageCloud(id: string, name: string, books: ReturnType<typeof book>[], resources: CloudWithBooks['resources'] = []): CloudWithBooks {
  return { ...cloud(id, { name, resources }), bookData: books, order: 0 };
}

const atlas = book('atlas', { title: 'The River Atlas', authorName: 'Mira Okafor', isbn: '9781234567897' });
const weather = book('weather', { title: 'Field Notes on Weather', authorName: 'Jonas Berg' });
const valley = book('valley', { title: 'Stories of the Valley' });
const clouds = [
  pageCloud('english', 'Year 9 English', [valley, atlas]),
  pageCloud('science', 'Year 10 Science', [weather, atlas], [{ type: 'VETAssessment', id: 'a77' }, { type: 'Book', id: 'weather' }]),
];
const search = buildLibrarySearch(clouds);
const shape = (groups: ResultGroup[]) => groups.map((group) => [group.cloud.id, group.items.map((item) => item.id)]);

describe('the library search', () => {
  it.each([
    ['an empty query lists every cloud without items', '  ', [['english', []], ['science', []]]],
    ['a cloud found by name lists all its items', 'science', [['science', ['weather', 'atlas', 'a77']]]],
    ['an item brings only its matches under its clouds, in both clouds', 'river atlas', [['english', ['atlas']], ['science', ['atlas']]]],
    ['books are found by author', 'okafor', [['english', ['atlas']], ['science', ['atlas']]]],
    ['books are found by ISBN', '9781234567897', [['english', ['atlas']], ['science', ['atlas']]]],
    ['assessments by their title', 'vet assessment', [['science', ['a77']]]],
    ['assessments by id', 'a77', [['science', ['a77']]]],
    ['typos within the tolerance', 'wether', [['science', ['weather']]]],
    ['nothing', 'zzzzqqq', []],
  ])('%s', (_, query, expected) => {
    expect(shape(search.search(query))).toEqual(expected);
  });

  it('does not find an assessment by a name of its own', () => {
    expect(shape(search.search('Bushfire safety'))).toEqual([]);
  });
});
