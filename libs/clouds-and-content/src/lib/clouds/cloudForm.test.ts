import { describe, expect, it } from 'vitest';
import type { Cloud } from '@lumenleaf/state';
import { cloudEditChanges, rebaseEdits } from './cloudChanges';
import {
  cloudFormErrors,
  createFormValues,
  DESCRIPTION_TOO_LONG,
  editFormValues,
  NAME_RESERVED,
  NAME_TOO_LONG,
  NAME_TOO_SHORT,
  normaliseCloudFormData,
  withAdmin,
  withMember,
  withoutMember,
  type CloudFormValues,
} from './cloudForm';

const ME = 'me';
const values = (change: Partial<CloudFormValues> = {}): CloudFormValues => ({ ...createFormValues(ME), name: 'Maths', ...change });
const cloud = (change: Partial<Cloud> = {}): Cloud => ({
  id: 'c1',
  name: 'Year 9 English',
  description: 'Reading and writing.',
  members: [ME, 'sam', 'ava'],
  admins: [ME],
  books: ['b1', 'b2'],
  addBookAdminOnly: true,
  ...change,
});

describe('validation of the values as typed', () => {
  it.each([
    ['an empty name', { name: '' }, { name: NAME_TOO_SHORT }],
    ['a name of 2 characters', { name: 'ab' }, { name: NAME_TOO_SHORT }],
    ['a name of 3 characters', { name: 'abc' }, {}],
    ['a name of 2 letters with blanks around it (its typed length)', { name: ' ab ' }, {}],
    ['a name of 100 characters', { name: 'a'.repeat(100) }, {}],
    ['a name of 101 characters', { name: 'a'.repeat(101) }, { name: NAME_TOO_LONG }],
    ['"My Purchases"', { name: 'My Purchases' }, { name: NAME_RESERVED }],
    ['"MY PURCHASE" inside a name', { name: 'Old MY PURCHASE list' }, { name: NAME_RESERVED }],
    ['"my interactive logins" in small letters', { name: 'my interactive logins' }, { name: NAME_RESERVED }],
    ['"My Interactive Login" in another case', { name: 'Year 9 My iNteractive LOGIN' }, { name: NAME_RESERVED }],
    ['"My Content"', { name: 'My Content' }, {}],
    ['a description of 999 characters', { description: 'd'.repeat(999) }, {}],
    ['a description of 1,000 characters', { description: 'd'.repeat(1000) }, { description: DESCRIPTION_TOO_LONG }],
  ])('%s', (_case, change, errors) => {
    expect(cloudFormErrors(values(change))).toEqual(errors);
  });
});

describe('normaliseCloudFormData', () => {
  it.each([
    ['a tab between two words becomes a blank', 'Maths\t7A', 'Maths 7A'],
    ['a line break becomes a blank', 'Maths\n7A', 'Maths 7A'],
    ['two blanks in a row stay two', 'Maths  7A', 'Maths  7A'],
    ['blanks and tabs around the name go', '  Maths\t7A ', 'Maths 7A'],
  ])('%s', (_case, name, sent) => {
    expect(normaliseCloudFormData({ name }, ME).name).toBe(sent);
  });

  it('fills what is absent, trims the description and puts the editor into both lists once, in order', () => {
    expect(normaliseCloudFormData({ name: 'Maths', description: '  Algebra \n' }, ME)).toEqual({
      name: 'Maths',
      description: 'Algebra',
      addBookAdminOnly: true,
      members: [ME],
      admins: [ME],
      books: [],
    });
    expect(normaliseCloudFormData({ name: 'Maths', members: ['sam', ME, 'sam', 'ava'], admins: ['ava'], addBookAdminOnly: false }, ME)).toMatchObject({
      members: ['sam', ME, 'ava'],
      admins: ['ava', ME],
      addBookAdminOnly: false,
    });
  });
});

describe('the member list', () => {
  it('removing an admin member takes them off both lists; the Admin box adds and takes away once', () => {
    const form = values({ members: [ME, 'sam', 'ava'], admins: [ME, 'sam'] });
    expect(withoutMember(form, 'sam')).toEqual({ members: [ME, 'ava'], admins: [ME] });
    expect(withAdmin(form, 'ava', true)).toEqual([ME, 'sam', 'ava']);
    expect(withAdmin(form, 'sam', true)).toEqual([ME, 'sam']);
    expect(withAdmin(form, 'sam', false)).toEqual([ME]);
    expect(withMember(form, 'sam')).toEqual([ME, 'sam', 'ava']);
    expect(withMember(form, 'noah')).toEqual([ME, 'sam', 'ava', 'noah']);
  });
});

describe('an Edit saved unchanged', () => {
  it.each([
    ['a cloud the editor is a member and an admin of', cloud(), { id: 'c1' }],
    ['a cloud of an administrator who is no member of it', cloud({ members: ['tessa', 'sam'], admins: ['tessa'] }), { id: 'c1', members: ['tessa', 'sam', ME], admins: ['tessa', ME] }],
    ['a cloud without addBookAdminOnly', cloud({ addBookAdminOnly: undefined }), { id: 'c1', addBookAdminOnly: true }],
    ['a cloud whose name holds a tab and whose description ends in a blank', cloud({ name: 'Year\t9', description: 'Reading. ' }), { id: 'c1', name: 'Year 9', description: 'Reading.' }],
  ])('sends only the fields normalisation changed: %s', (_case, stored, update) => {
    const opened = editFormValues(stored);
    expect(cloudEditChanges(opened, opened, stored, ME)).toEqual(update);
  });
});

describe('an Edit over a cloud another admin changed meanwhile', () => {
  const opened = editFormValues(cloud({ members: [ME, 'sam', 'ava', 'noah'], admins: [ME, 'noah'] }));

  it('a rename keeps the member the other admin took out out, and the other admin\'s new description', () => {
    const current = cloud({ members: [ME, 'ava', 'noah'], admins: [ME, 'noah'], description: 'New term' });
    expect(cloudEditChanges(opened, { ...opened, name: 'Year 9 English and Drama' }, current, ME)).toEqual({ id: 'c1', name: 'Year 9 English and Drama' });
  });

  it('lays the user\'s own member edits over the current lists', () => {
    const current = cloud({ members: [ME, 'ava', 'noah', 'kai'], admins: [ME, 'noah'] });
    const edited = { ...opened, ...withoutMember(opened, 'noah'), members: [ME, 'sam', 'ava', 'zoe'] };
    expect(rebaseEdits(opened, edited, current)).toMatchObject({ members: [ME, 'ava', 'kai', 'zoe'], admins: [ME] });
  });

  it('does not make an admin of a member the other admin took out', () => {
    const current = cloud({ members: [ME, 'ava', 'noah'], admins: [ME, 'noah'] });
    const edited = { ...opened, admins: withAdmin(opened, 'sam', true) };
    expect(cloudEditChanges(opened, edited, current, ME)).toEqual({ id: 'c1' });
  });
});
