import { describe, expect, it } from 'vitest';
import { FILTER_TYPES, filterAnnoByOptions, isAnnotationShared, readWho, SHARED_MARK, sharedListStale, whoMatches, writeWho, type Who } from './annotationFilter';

const suffix = FILTER_TYPES.map((type) => `|${type}`).join('');
const mine = { author: 'me', type: 'Text' };
const theirs = { author: 'ava', type: 'Path' };
const untyped = { author: 'ava' };
const published = { author: 'pub', type: 'Text', options: { type: 'Publisher', status: 'Published' } };
const draft = { author: 'pub', type: 'Text', options: { type: 'Publisher', status: 'Draft' } };

describe('filterAnnoByOptions', () => {
  it.each([
    ['no saved filter', undefined, undefined, [mine, theirs, untyped, published, draft]],
    ['an empty saved filter', '', [], [mine, theirs, untyped, published, draft]],
    ['both on', `All Annotations${suffix}`, ['me', 'ava'], [mine, theirs, untyped, published, draft]],
    ['both off', 'No Annotations', ['me', 'ava'], [published]],
    ['Mine alone', `Filtering Annotations${suffix}`, ['me'], [mine, untyped, published]],
    ['Shared with me alone', `Filtering Annotations${suffix}`, [SHARED_MARK, 'ava', 'pub'], [theirs, untyped, published, draft]],
    ['the filtering word without a user list', `Filtering Annotations${suffix}`, undefined, [untyped, published]],
    ['an older filter naming only text highlights', 'My Annotations|Text', ['me', 'ava'], [mine, untyped, published]],
    ['a filter whose string starts with a type', '|Text|Path', undefined, [theirs, untyped, published]],
  ])('%s', (_case, filter, users, passing) => {
    const all = [mine, theirs, untyped, published, draft];
    expect(all.filter((annotation) => filterAnnoByOptions(annotation, filter, users))).toEqual(passing);
  });
});

describe('readWho and writeWho', () => {
  it.each([
    ['no saved filter', undefined, undefined, { mine: true, shared: true }],
    ['both on', `All Annotations${suffix}`, ['me'], { mine: true, shared: true }],
    ['both off', 'No Annotations', ['me', 'ava'], { mine: false, shared: false }],
    ['a filter without a user list', `Filtering Annotations${suffix}`, undefined, { mine: true, shared: true }],
    ['the user alone', `Filtering Annotations${suffix}`, ['me'], { mine: true, shared: false }],
    ['the mark alone, before anybody else annotated', `Filtering Annotations${suffix}`, [SHARED_MARK], { mine: false, shared: true }],
    ['an older list of the user and a classmate', 'My Annotations|Text', ['me', 'ava'], { mine: true, shared: true }],
    ['an empty list', `Filtering Annotations${suffix}`, [], { mine: false, shared: false }],
  ])('reads %s', (_case, filter, users, who) => {
    expect(readWho(filter, users, 'me')).toEqual(who);
  });

  it.each([
    [{ mine: true, shared: true }, 'me', { filter: `All Annotations${suffix}`, users: ['me', 'ava', 'noah'] }],
    [{ mine: false, shared: false }, 'me', { filter: 'No Annotations', users: ['me', 'ava', 'noah'] }],
    [{ mine: true, shared: false }, 'me', { filter: `Filtering Annotations${suffix}`, users: ['me'] }],
    [{ mine: true, shared: false }, undefined, { filter: `Filtering Annotations${suffix}`, users: [] }],
    [{ mine: false, shared: true }, 'me', { filter: `Filtering Annotations${suffix}`, users: [SHARED_MARK, 'ava', 'noah'] }],
  ])('writes %o for %s and reads it back as the same', (who, userId, saved) => {
    expect(writeWho(who, userId, ['ava', 'noah'])).toEqual(saved);
    if (userId) expect(readWho(saved.filter, saved.users, userId)).toEqual(who);
  });
});

describe('sharedListStale', () => {
  const sharedOnly: Who = { mine: false, shared: true };
  it.each([
    ['a newcomer is missing', sharedOnly, [SHARED_MARK, 'ava'], ['ava', 'noah'], true],
    ['everybody is listed', sharedOnly, [SHARED_MARK, 'ava', 'noah'], ['ava', 'noah'], false],
    ['nobody else annotated', sharedOnly, [SHARED_MARK], [], false],
    // Mine alone keeps hiding a classmate's note shared later: its author is not in the list on purpose.
    ['Mine alone', { mine: true, shared: false }, ['me'], ['ava'], false],
    ['both on', { mine: true, shared: true }, ['me'], ['ava'], false],
  ])('%s', (_case, who, saved, others, stale) => {
    expect(sharedListStale(who, saved, others)).toBe(stale);
  });
});

describe('whoMatches and isAnnotationShared', () => {
  it.each([
    [mine, { mine: true, shared: false }, true],
    [mine, { mine: false, shared: true }, false],
    [theirs, { mine: false, shared: true }, true],
    [theirs, { mine: true, shared: false }, false],
    [published, { mine: false, shared: false }, true],
  ])('%o with %o: %s', (annotation, who, matches) => {
    expect(whoMatches(annotation, who, 'me')).toBe(matches);
  });

  it.each([
    [{ visibleInClouds: ['c1'] }, true],
    [{ visibleToUsers: ['u2'] }, true],
    [{ visibleInClouds: [], visibleToUsers: [] }, false],
    [{}, false],
    [undefined, false],
  ])('%o is shared: %s', (annotation, shared) => {
    expect(isAnnotationShared(annotation)).toBe(shared);
  });
});
