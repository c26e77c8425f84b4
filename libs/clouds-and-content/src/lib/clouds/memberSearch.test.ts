import { describe, expect, it } from 'vitest';
import type { User } from '@lumenleaf/state';
import { buildMemberSearch } from './memberSearch';

const person = (id: string, firstName: string, lastName: string, email: string): User => ({ id, firstName, lastName, email, role: 'Student', institution: 'riverbend' });
const users = [
  person('u-me', 'Tessa', 'Morgan', 'tessa.morgan@riverbend.example'),
  person('u-sam', 'Sam', 'Lee', 'sam.lee@riverbend.example'),
  person('u-ava', 'Ava', 'Patel', 'ava.patel@riverbend.example'),
  person('u-noah', 'Noah', 'Kim', 'noah.kim@riverbend.example'),
  person('u-olivia', 'Olivia', 'Avalon', 'o.avalon@riverbend.example'),
];
const search = buildMemberSearch(users, 'u-me');
const ids = (found: User[]) => found.map((user) => user.id);

describe('the people Add Member offers', () => {
  it.each([
    ['everyone but the user and the members while the search is empty', '', ['u-sam'], ['u-ava', 'u-noah', 'u-olivia']],
    ['blanks only count as empty', '   ', [], ['u-sam', 'u-ava', 'u-noah', 'u-olivia']],
    ['a first name, best first', 'ava', [], ['u-ava', 'u-olivia']],
    ['a near miss of a last name', 'patl', [], ['u-ava']],
    ['an e-mail address', 'noah.kim@', [], ['u-noah']],
    ['an id', 'u-olivia', [], ['u-olivia']],
    ['never a member', 'sam lee', ['u-sam'], []],
    ['never the signed-in user', 'tessa morgan', [], []],
  ])('%s', (_case, query, members, expected) => {
    expect(ids(search.candidates(query, new Set(members)))).toEqual(expected);
  });

  it('knows nobody else when the user is the only known user', () => {
    expect(buildMemberSearch(users.slice(0, 1), 'u-me').others).toEqual([]);
  });
});
