import { describe, expect, it } from 'vitest';
import { AppStateRecord, BookRecord, CloudRecord, type LibraryListName, LIBRARY_LIST_RECORDS } from './libraryRecords';
import { checkLibraryLists, type MissingLists } from './recordLists';

const book = { id: 'b1', title: 'Atlas of Rivers', owner: null, lqsData: { resources: [{ type: 'Bookbytes', version: 1 }] }, shelf: 'A3' };
const cloud = { id: 'c1', name: '7A', members: ['u1'], admins: [], books: ['b1', null], resources: [{ type: 'Book' }] };

describe('library records', () => {
  it.each<[string, LibraryListName, unknown, boolean]>([
    ['a book, with a member the page does not know', 'books', book, true],
    ['a book whose members are all missing but its id', 'books', { id: 'b1' }, true],
    ['a deleted record of a delta', 'book', { id: 'b1', deleted: true }, true],
    ['null', 'books', null, false],
    ['a number', 'books', 7, false],
    ['a text', 'clouds', 'c1', false],
    ['a list', 'users', [{ id: 'u1' }], false],
    ['a record without an id', 'books', { title: 'Atlas' }, false],
    ['a record with an empty id', 'annotations', { id: '' }, false],
    ['a record with a numeric id', 'comments', { id: 12 }, false],
    ['a book whose title is a number', 'books', { id: 'b1', title: 12 }, false],
    ['a book whose files are not a list', 'books', { id: 'b1', lqsData: { resources: 'oops' } }, false],
    ['a cloud with gaps in its lists', 'clouds', cloud, true],
    ['a cloud whose books are a text', 'cloud', { ...cloud, books: 'oops' }, false],
    ['a cloud whose members hold a number', 'clouds', { ...cloud, members: [3] }, false],
    ['a note placed on a page', 'annotations', { id: 'n1', book: 'b1', location: { pageNumber: 2 } }, true],
    ['a note whose clouds are a text', 'annotation', { id: 'n1', visibleInClouds: 'c1' }, false],
    ['a bookmark', 'bookmarks', { id: 'm1', bookId: 'b1', cloudIds: ['c1'], location: '1' }, true],
    ['a tag', 'tag', { id: 't1', bookIds: ['b1'] }, true],
    ['an app state without an id', 'appStates', { tags: { realm: 'ViewState', bookId: 'b1' }, state: {} }, true],
    ['an app state without tags', 'appStates', { id: 'a1', state: {} }, false],
    ['an app state whose state is a text', 'appStates', { id: 'a1', tags: { realm: 'TourState' }, state: 'seen' }, false],
  ])('%s', (_case, list, record, sound) => {
    expect(LIBRARY_LIST_RECORDS[list].is(record)).toBe(sound);
  });

  it('hands a sound record on as it came', () => {
    expect(BookRecord.decode(book)).toEqual({ ok: true, value: book });
    expect(CloudRecord.decode(cloud)).toEqual({ ok: true, value: cloud });
    expect(AppStateRecord.decode({ tags: { realm: 'R', bookId: 'b1' }, state: { page: 3 } }).ok).toBe(true);
  });
});

describe('checkLibraryLists', () => {
  it.each<[string, unknown, string[], MissingLists, ReturnType<typeof checkLibraryLists>]>([
    ['sound lists', { books: [book], serverMillisec: 5 }, ['books'], 'empty-if-stamped', { ok: true, lists: { books: [book] }, dropped: [] }],
    [
      'null and number records dropped, each named',
      { books: [null, book, 7], serverMillisec: 5 },
      ['books'],
      'empty-if-stamped',
      {
        ok: true,
        lists: { books: [book] },
        dropped: [expect.stringMatching(/^books\[0\]: Book: /), expect.stringMatching(/^books\[2\]: Book: /)],
      },
    ],
    ['a member that is not a list', { books: 'oops', serverMillisec: 5 }, ['books'], 'empty-if-stamped', { ok: false, reason: "the answer's books is not a list" }],
    ['a list of nothing but unsound records', { books: [null, 7], serverMillisec: 5 }, ['books'], 'empty-if-stamped', { ok: false, reason: "the answer's books holds no readable record" }],
    ['an empty list', { books: [], serverMillisec: 5 }, ['books'], 'empty-if-stamped', { ok: true, lists: { books: [] }, dropped: [] }],
    ['a member that is an object', { annotations: [], comments: { c1: {} } }, ['annotations', 'comments'], 'empty', { ok: false, reason: "the answer's comments is not a list" }],
    ['a load without the list or the stamp', {}, ['clouds'], 'empty-if-stamped', { ok: false, reason: 'the answer has no list of clouds' }],
    ['a load whose stamp is text', { serverMillisec: '5' }, ['clouds'], 'empty-if-stamped', { ok: false, reason: 'the answer has no list of clouds' }],
    ['a stamped load that left out an empty collection', { serverMillisec: 5, books: null }, ['books'], 'empty-if-stamped', { ok: true, lists: { books: [] }, dropped: [] }],
    ['a delta that names only what changed', { serverMillisec: 5, book: [book] }, ['book', 'cloud'], 'empty', { ok: true, lists: { book: [book], cloud: [] }, dropped: [] }],
    ['no result', null, ['books'], 'empty', { ok: false, reason: 'the answer has no result' }],
    ['a result that is a list', [book], ['books'], 'empty', { ok: false, reason: 'the answer has no result' }],
    ['a list without a codec of its own', { extras: [1, null] }, ['extras'], 'empty', { ok: true, lists: { extras: [1, null] }, dropped: [] }],
  ])('%s', (_case, result, names, missing, expected) => {
    expect(checkLibraryLists(result, names, missing)).toEqual(expected);
  });
});
