import { describe, expect, it } from 'vitest';
import { mayCreateClouds } from './cardFacts';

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
