import { describe, expect, it } from 'vitest';
import { classifyMutation } from './mutations';

describe('classifyMutation', () => {
  // Only a user's add, update and delete under /api/v14/ is queued offline. An attempt's write never is:
  // replaying a stale autosave later could undo a submission made since.
  it.each<[string, string, unknown]>([
    ['POST', 'https://api.test/api/v14/add/annotation', { action: 'add', entityType: 'annotation' }],
    ['put', 'https://api.test/api/v14/UPDATE/app_state?x=1', { action: 'update', entityType: 'app_state' }],
    ['DELETE', 'https://api.test/api/v14/delete/bookmark/b1', { action: 'delete', entityType: 'bookmark' }],
    ['PATCH', 'https://api.test/api/ab/wc/attempt/t1', null],
    ['POST', 'https://api.test/api/ab/wc/attempt', null],
    ['PATCH', 'https://api.test/api/v14/update/annotation', null],
    ['POST', 'https://api.test/api/v14/vet_upload/upload', null],
    ['POST', 'https://api.test/api/lmf/v14/update/book/wc', null],
    ['GET', 'https://api.test/api/v14/update/annotation', null],
  ])('%s %s', (method, url, expected) => {
    expect(classifyMutation(url, method)).toEqual(expected);
  });
});
