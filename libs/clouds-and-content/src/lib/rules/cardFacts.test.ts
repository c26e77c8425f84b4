import { describe, expect, it } from 'vitest';
import type { Notification } from '@lumenleaf/notifications';
import { mayCreateClouds, toReviewCount, toReviewName } from './cardFacts';

const reads = { content: { read: true, write: false } };

describe('who is offered New cloud', () => {
  it.each([
    ['a teacher who may read content', 'Teacher', reads, true],
    ['a school admin who may read content', 'SchoolAdmin', reads, true],
    ['a student, whatever the permissions', 'Student', reads, false],
    ['a user without a role', null, reads, false],
    ['a teacher without the content entry', 'Teacher', {}, false],
    ['a teacher whose content entry denies reading', 'Teacher', { content: { read: false, write: true } }, false],
  ])('%s', (_case, role, permissions, offered) => {
    expect(mayCreateClouds(role, permissions)).toBe(offered);
  });
});

describe('the count of "To review"', () => {
  const job = (cloudId: string, over: Partial<Notification> = {}): Notification => ({ id: `${cloudId}-${Math.random()}`, kind: 'NoteToReview', target: { cloudId }, ...over });
  const items = [job('c1'), job('c1'), job('c2'), job('c1', { resolvedAt: 'x' }), job('c1', { kind: 'NoteComment' })];
  it.each([
    ['an admin of the cloud', { id: 'c1', admins: ['t'] }, 't', 2],
    ['an admin of the other cloud', { id: 'c2', admins: ['t'] }, 't', 1],
    ['a member who is no admin', { id: 'c1', admins: ['x'] }, 't', 0],
  ])('%s', (_case, cloud, userId, count) => expect(toReviewCount(cloud, userId, items)).toBe(count));

  it('names the button by its count', () => {
    expect(toReviewName(1, 'Year 9 English')).toBe('1 student note to review in Year 9 English');
    expect(toReviewName(3, 'Year 9 English')).toBe('3 student notes to review in Year 9 English');
  });
});
