import { createAsyncThunk } from '@reduxjs/toolkit';
import { describe, expect, it } from 'vitest';
import { testStore } from '../testing/testStore';
import { jobsSelectors } from './jobsSlice';

describe('saveErrorToastMiddleware', () => {
  const failing = (type: string, error?: Error, condition?: () => boolean) =>
    createAsyncThunk(
      type,
      async () => {
        throw error ?? Object.assign(new Error(), { message: '' });
      },
      condition ? { condition } : undefined,
    );

  it.each([
    ['a refused note save', 'annotations/add', new Error('Too long'), 'Annotation not saved: Too long'],
    ['a refused comment update without a reason', 'comment/update', undefined, 'Comment could not be saved'],
    ['a refused note delete', 'annotations/delete', new Error('Not yours'), 'Annotation not saved: Not yours'],
    ['a refused bookmark add', 'bookmarks/add', new Error('Bookmark limit reached'), 'Bookmark not saved: Bookmark limit reached'],
    ['a refused bookmark delete without a reason', 'bookmarks/delete', undefined, 'Bookmark could not be saved'],
    ['a failed load of bookmarks', 'bookmarks/get', new Error('offline'), undefined],
    ['a failed load of notes', 'annotations/get', new Error('offline'), undefined],
    ['a failed delta poll of notes', 'annotations/delta', new Error('offline'), undefined],
    ['a refused cloud update', 'clouds/updateCloud', new Error('No'), undefined],
  ])('%s', async (_case, type, error, toast) => {
    const { store } = testStore();
    const result = await store.dispatch(failing(type, error)());
    const jobs = Object.values(jobsSelectors.getJobs(store.getState()));
    expect(jobs.map((job) => job.description)).toEqual(toast ? [toast] : []);
    if (toast) expect(jobs[0]!.id).toBe(`save-error-${result.meta.requestId}`);
  });

  it('stays quiet for a save its own precondition cancelled, and for an aborted one', async () => {
    const { store } = testStore();
    await store.dispatch(failing('annotations/add', new Error('x'), () => false)());
    const pending = store.dispatch(failing('annotations/add', new Error('x'))());
    pending.abort();
    await pending;
    expect(jobsSelectors.getJobs(store.getState())).toEqual({});
  });
});
