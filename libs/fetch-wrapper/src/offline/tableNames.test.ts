import { describe, expect, it } from 'vitest';
import { checkTableName, quotedTable } from './database';
import { buildUserTableName, collectionOfOptions, sanitizeTableSuffix } from './tableNames';

describe('table names', () => {
  it.each([
    ['ab-12', 'ab_12'],
    ['12ab', 'u_12ab'],
    ['--x--', 'x'],
    ['a..b@@c', 'a_b_c'],
    ['user_7', 'user_7'],
    ['Ünïcode', 'n_code'],
    ['x"; DROP TABLE books; --', 'x_DROP_TABLE_books'],
  ])('the user id %j becomes the suffix %j', (id, suffix) => {
    expect(sanitizeTableSuffix(id)).toBe(suffix);
  });

  it.each(['', '---', '@@'])('a user id %j that normalises to nothing is refused', (id) => {
    expect(() => sanitizeTableSuffix(id)).toThrow(`Table suffix "${id}" resulted in empty string after normalization`);
  });

  it.each([
    ['annotations', null, 'annotations'],
    ['annotations', '12ab', 'annotations_u_12ab'],
    ['appStates', 'ab-12', 'appStates_ab_12'],
  ])('%s of user %j is the table %s', (collection, user, table) => {
    expect(buildUserTableName(collection, user)).toBe(table);
  });

  it.each([
    ['userOpts', 'users'],
    ['bookOpts', 'books'],
    ['appStateOpts', 'appStates'],
    ['schoolCloudOpts', 'schoolClouds'],
  ])('the load member %s is the collection %s', (member, collection) => {
    expect(collectionOfOptions(member)).toBe(collection);
  });

  it.each([
    ['books', true],
    ['_private', true],
    ['annotations_u_12ab', true],
    ['12books', false],
    ['books; DROP TABLE x', false],
    ['books"', false],
    ['bööks', false],
    ['', false],
    ['a-b', false],
  ])('%j may stand in statement text as a table name: %s', (name, allowed) => {
    if (allowed) expect(quotedTable(name)).toBe(`"${name}"`);
    else expect(() => checkTableName(name)).toThrow('Not a table name');
  });

  it('refuses a collection whose name would not be a table name, whatever the user', () => {
    expect(() => buildUserTableName('books"--', 'u1')).toThrow('Not a table name');
    expect(() => buildUserTableName('9books')).toThrow('Not a table name');
  });
});
