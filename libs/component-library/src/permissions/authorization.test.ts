import { describe, expect, it } from 'vitest';
import { isAuthorized } from './authorization';
import type { AuthAccess, AuthPermissionAccessObject } from './types';

const users: Record<string, AuthPermissionAccessObject> = {
  none: {},
  readOnly: { content: { read: true } },
  readWrite: { content: { read: true, write: true } },
  writeOnly: { content: { write: true } },
  neither: { content: { read: false, write: false } },
};

describe('permission gate rule', () => {
  it.each<[string, AuthAccess | undefined, string[]]>([
    ['no access named: holding the permission is enough', undefined, ['readOnly', 'readWrite', 'writeOnly']],
    ['read required', { read: true }, ['readOnly', 'readWrite']],
    ['write required', { write: true }, ['readWrite', 'writeOnly']],
    ['read and write required', { read: true, write: true }, ['readWrite']],
    ['read without write required', { read: true, write: false }, ['readOnly']],
    ['no read required', { read: false }, ['writeOnly', 'neither']],
  ])('%s', (_name, access, allowed) => {
    const passing = Object.keys(users).filter((user) => isAuthorized(users[user]!, [['content']], access));
    expect(passing).toEqual(allowed);
  });

  it('passes when any set passes and every name of that set does', () => {
    const user: AuthPermissionAccessObject = { content: { read: true }, reports: { read: true } };
    expect(isAuthorized(user, [['admin'], ['content', 'reports']])).toBe(true);
    expect(isAuthorized(user, [['admin'], ['content', 'grading']])).toBe(false);
  });
});
