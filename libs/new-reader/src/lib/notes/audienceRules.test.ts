import { describe, expect, it } from 'vitest';
import {
  audienceOf,
  audienceOptions,
  audiencePatch,
  commonAudience,
  mayDeleteNote,
  mayEditNote,
  mayReview,
  offeredDecision,
  reviewPatch,
} from './audienceRules';

const C = 'cloud';
const item = (extra = {}) => ({ visibleInClouds: [] as string[], visibleToCloudAdmins: [] as string[], visibleToUsers: [] as string[], ...extra });

describe('audienceOf', () => {
  it.each([
    [item({ visibleInClouds: [C] }), C, 'class'],
    [item({ visibleInClouds: [C], visibleToCloudAdmins: [C] }), C, 'class'],
    [item({ visibleToCloudAdmins: [C] }), C, 'teachers'],
    [item({ visibleToUsers: ['u2', 'u3'] }), C, 'teachers'],
    [item({ visibleInClouds: ['other'] }), C, 'private'],
    [item({ visibleInClouds: [C] }), undefined, 'private'],
    [item({ visibleToUsers: ['u2'] }), undefined, 'teachers'],
    [{}, C, 'private'],
  ])('%o in %s reads as %s', (record, cloudId, audience) => {
    expect(audienceOf(record, cloudId)).toBe(audience);
  });
});

describe('audiencePatch', () => {
  it.each([
    ['without a cloud nothing changes', item({ visibleInClouds: [C] }), 'private', undefined, {}],
    ['Private leaves every cloud', item({ visibleInClouds: [C, 'other'], visibleToCloudAdmins: ['x'], visibleToUsers: ['u2'] }), 'private', C, { visibleInClouds: [], visibleToCloudAdmins: [], visibleToUsers: [] }],
    ['Cloud keeps the other clouds and puts this one last', item({ visibleInClouds: [C, 'other'], visibleToCloudAdmins: [C] }), 'class', C, { visibleInClouds: ['other', C], visibleToCloudAdmins: [], visibleToUsers: [] }],
    ['Teachers replaces people by name with this cloud\'s teachers', item({ visibleToUsers: ['u2', 'u3'] }), 'teachers', C, { visibleInClouds: [], visibleToCloudAdmins: [C], visibleToUsers: [] }],
    ['Teachers takes the item out of this cloud only', item({ visibleInClouds: [C, 'other'] }), 'teachers', C, { visibleInClouds: ['other'], visibleToCloudAdmins: [C], visibleToUsers: [] }],
  ] as const)('%s', (_case, record, next, cloudId, patch) => {
    expect(audiencePatch(record, next, cloudId)).toEqual(patch);
  });
});

describe('audienceOptions and commonAudience', () => {
  const values = (rows: { value: string }[]) => rows.map((row) => row.value);
  it.each([
    [true, 'private', C, ['private', 'teachers', 'class']],
    [false, 'private', C, ['private', 'class']],
    [false, 'teachers', C, ['private', 'teachers', 'class']],
    [true, 'class', undefined, ['private']],
  ] as const)('teachers %s, current %s, cloud %s: %o', (hasTeachers, current, cloudId, offered) => {
    expect(values(audienceOptions(hasTeachers, current, cloudId))).toEqual(offered);
  });

  it.each([
    [[item({ visibleInClouds: [C] }), item({ visibleInClouds: [C, 'x'] })], 'class'],
    [[item({ visibleInClouds: [C] }), item()], 'mixed'],
    [[item({ visibleToUsers: ['u'] }), item({ visibleToCloudAdmins: [C] })], 'teachers'],
  ])('%o share %s', (items, audience) => {
    expect(commonAudience(items, C)).toBe(audience);
  });
});

describe('reviewPatch', () => {
  it.each([
    ['a student sharing with the cloud', item(), 'class', true, { status: 'Pending' }],
    ['a student already sharing with the cloud', item({ visibleInClouds: [C] }), 'class', true, undefined],
    ['a student sharing with the teachers', item(), 'teachers', true, undefined],
    ['a teacher sharing with the cloud', item(), 'class', false, undefined],
  ] as const)('%s', (_case, record, next, student, moderation) => {
    expect(reviewPatch(record, next, C, student)).toEqual(moderation);
  });
});

describe('who may review, edit and delete', () => {
  const teacher = { id: 't', role: 'Teacher' };
  const student = { id: 's', role: 'Student' };
  const clouds = [
    { id: 'a', admins: ['t', 's'] },
    { id: 'b', admins: ['t'] },
    { id: 'c', admins: ['other'] },
    { id: 'gone', admins: ['t'], deleted: true },
  ];
  const note = (clouds: string[], author = 'u', moderation?: { status: string }) => ({ author, visibleInClouds: clouds, moderation });

  it.each([
    ['a teacher of every cloud of the note', teacher, note(['a', 'b']), true],
    ['a teacher of two of its three clouds', teacher, note(['a', 'b', 'c']), false],
    ['a student who administers its cloud', student, note(['a']), false],
    ['a teacher reviewing their own note', teacher, note(['a'], 't'), false],
    ['a note shared with no cloud', teacher, note([]), false],
    ['a note in a deleted cloud', teacher, note(['gone']), false],
    ['a note in a cloud not known', teacher, note(['unknown']), false],
    ['nobody signed in', undefined, note(['a']), false],
  ])('review: %s', (_case, user, record, allowed) => {
    expect(mayReview(user, record, clouds)).toBe(allowed);
  });

  it.each([
    ['the author', { id: 'u' }, true],
    ['a teacher', teacher, false],
    ['a user without an id', {}, false],
  ])('edit: %s', (_case, user, allowed) => {
    expect(mayEditNote(user, note(['a']))).toBe(allowed);
  });

  it.each([
    ['the author', { id: 'u' }, note([]), true],
    ['an admin of one of its clouds', teacher, note(['b', 'c']), true],
    ['not an admin of its clouds', teacher, note(['c']), false],
    ['a classmate', { id: 'x', role: 'Student' }, note(['a']), false],
  ])('delete: %s', (_case, user, record, allowed) => {
    expect(mayDeleteNote(user, record, clouds)).toBe(allowed);
  });

  it.each([
    ['a pending note', note(['a'], 'u', { status: 'Pending' }), 'Pending'],
    ['an approved note', note(['a'], 'u', { status: 'Approved' }), 'Approved'],
    ['an older share without a decision', note(['a']), 'Approved'],
    ['a note sent back', note(['a'], 'u', { status: 'Rejected' }), undefined],
    ['a note the teacher may not review', note(['c'], 'u', { status: 'Pending' }), undefined],
  ])('decision offered on %s', (_case, record, decision) => {
    expect(offeredDecision(teacher, record, clouds)).toBe(decision);
  });
});
