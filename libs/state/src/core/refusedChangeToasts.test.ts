import { describe, expect, it } from 'vitest';
import type { RefusedChange } from '@lumenleaf/api-client';
import { testStore } from '../testing/testStore';
import { jobsSelectors } from './jobsSlice';
import { toastRefusedChanges } from './refusedChangeToasts';

const refused = (id: string, entityType: string | null, error: string): RefusedChange => ({
  id,
  userId: 'u1',
  entityType,
  entityId: `${id}-record`,
  action: 'add',
  error,
  body: null,
  createdAt: 1,
});

describe('toasts for changes refused at replay', () => {
  it('shows one toast for each change, saying what was not saved and why, until unsubscribed', () => {
    const { store } = testStore();
    let tell!: (changes: RefusedChange[]) => void;
    let stopped = false;
    const stop = toastRefusedChanges(store.dispatch, (listener) => {
      tell = listener;
      return () => void (stopped = true);
    });
    tell([
      refused('a', 'annotation', 'HTTP 400: Your note contains language that is not allowed'),
      refused('b', 'app_state', 'HTTP 403'),
      refused('c', 'comment', 'Not sent: depends on a record the server refused to create'),
    ]);
    tell([refused('a', 'annotation', 'HTTP 400: Your note contains language that is not allowed')]);
    expect(Object.values(jobsSelectors.getJobs(store.getState())).map((job) => [job.id, job.description])).toEqual([
      ['refused-change-a', 'Annotation not saved: HTTP 400: Your note contains language that is not allowed'],
      ['refused-change-b', 'App state not saved: HTTP 403'],
      ['refused-change-c', 'Comment not saved: Not sent: depends on a record the server refused to create'],
    ]);
    stop();
    expect(stopped).toBe(true);
  });
});
