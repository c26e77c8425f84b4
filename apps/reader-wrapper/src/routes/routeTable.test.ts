import { describe, expect, it } from 'vitest';
import { matchRoute, redirectTarget } from './routeTable';

describe('the route table', () => {
  it.each([
    ['/', 'library', {}],
    ['/no/such/page', 'library', {}],
    ['/contents', 'library', {}],
    ['/content', 'content', {}],
    ['/content/upload', 'content', {}],
    ['/read/c1/b1', 'reader', { cloudId: 'c1', bookId: 'b1' }],
    ['/read/c1/b1/extra', 'reader', { cloudId: 'c1', bookId: 'b1' }],
    ['/assessment/a1/grade/preview/student-report/u1', 'studentReport', { assessmentId: 'a1', userId: 'u1' }],
    ['/assessment/a1/grade/preview/form', 'assessmentPreview', { assessmentId: 'a1' }],
    ['/assessment/a1/grade/preview/form/extra', 'assessment', { assessmentId: 'a1' }],
    ['/assessment/a1/grade/users/u1/attempts/t1/form', 'gradedAttemptForm', { assessmentId: 'a1', userId: 'u1', attemptId: 't1' }],
    ['/assessment/a1/grade/users/u1/attempts/t1', 'grading', { assessmentId: 'a1', userId: 'u1', attemptId: 't1' }],
    ['/assessment/a1', 'assessment', { assessmentId: 'a1' }],
    ['/attempt/t1', 'attempt', { attemptId: 't1' }],
  ])('%s → %s', (path, name, params) => {
    const match = matchRoute(path);
    expect(match.route.name).toBe(name);
    expect(match.params).toMatchObject(params);
  });

  it.each([
    ['/reader/c1/b1', '?p=5', '/read/c1/b1'],
    ['/native/read/c1/b1', '?p=5&note=n', '/read/c1/b1?p=5&note=n'],
    ['/native/read/c%201/b1', '', '/read/c%201/b1'],
    ['/read/c1/b1', '?p=5', undefined],
  ])('%s%s redirects to %s', (path, search, target) => {
    expect(redirectTarget(matchRoute(path), search)).toBe(target);
  });
});
