import { createAsyncThunk } from '@reduxjs/toolkit';
import { afterEach, describe, expect, it } from 'vitest';
import { authActions } from './slices/authSlice';
import { jobsSelectors } from './slices/jobsSlice';
import { createAppStore } from './store';

afterEach(() => localStorage.clear());

async function restored() {
  const app = createAppStore();
  await new Promise<void>((resolve) => {
    if (app.persistor.getState().bootstrapped) resolve();
    else app.persistor.subscribe(() => app.persistor.getState().bootstrapped && resolve());
  });
  return app;
}

describe('the store', () => {
  it('has its sixteen keys in order', () => {
    const { store } = createAppStore();
    const { _persist, ...keys } = store.getState() as Record<string, unknown>;
    expect(_persist).toBeDefined();
    expect(Object.keys(keys)).toEqual([
      'AnnotationsState',
      'AppStatesState',
      'AuthState',
      'BookmarksState',
      'BooksState',
      'CloudsState',
      'CommentsState',
      'TagsState',
      'UserState',
      'ReaderState',
      'ApplicationState',
      'PDFState',
      'SearchState',
      'JobsState',
      'HomeSettingsState',
      'CloudsAndContentState',
    ]);
  });

  it('keeps exactly the three preferences in persist:root, each as its JSON text', async () => {
    const { store, persistor } = await restored();
    store.dispatch(authActions.setAccessToken('a-token'));
    await persistor.flush();
    const stored = JSON.parse(localStorage.getItem('persist:root')!) as Record<string, string>;
    expect(Object.keys(stored).sort()).toEqual(['HomeSettingsState', 'PDFState', 'SearchState', '_persist']);
    expect(JSON.parse(stored._persist!)).toEqual({ version: -1, rehydrated: true });
    expect(JSON.parse(stored.PDFState!)).toEqual({});
  });

  it('restores the preferences, and a sign-out keeps them while every other slice starts again', async () => {
    localStorage.setItem(
      'persist:root',
      JSON.stringify({
        PDFState: JSON.stringify({ scale: 1.5 }),
        HomeSettingsState: JSON.stringify({ layout: 'list' }),
        SearchState: JSON.stringify({ matchCase: true }),
        _persist: JSON.stringify({ version: -1, rehydrated: true }),
      }),
    );
    const { store, persistor } = await restored();
    expect(store.getState().PDFState).toEqual({ scale: 1.5 });
    store.dispatch(authActions.setAccessToken('a-token'));
    store.dispatch({ type: 'jobs/addJob', payload: { id: 'j1', description: 'Saved' } });

    await store.dispatch(authActions.asyncActions.logout());
    const state = store.getState();
    expect(state.AuthState.user.access_token).toBeNull();
    expect(jobsSelectors.getJobs(state)).toEqual({});
    expect([state.PDFState, state.HomeSettingsState, state.SearchState]).toEqual([{ scale: 1.5 }, { layout: 'list' }, { matchCase: true }]);
    await persistor.flush();
    expect(JSON.parse(JSON.parse(localStorage.getItem('persist:root')!).HomeSettingsState)).toEqual({ layout: 'list' });
  });
});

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
    ['a failed load of notes', 'annotations/load', new Error('offline'), undefined],
    ['a failed delta poll of comments', 'comment/delta', new Error('offline'), undefined],
  ])('%s', async (_case, type, error, toast) => {
    const { store } = createAppStore();
    const result = await store.dispatch(failing(type, error)());
    const jobs = Object.values(jobsSelectors.getJobs(store.getState()));
    expect(jobs.map((job) => job.description)).toEqual(toast ? [toast] : []);
    if (toast) expect(jobs[0]!.id).toBe(`save-error-${result.meta.requestId}`);
  });

  it('stays quiet for a save its own precondition cancelled', async () => {
    const { store } = createAppStore();
    await store.dispatch(failing('annotations/add', new Error('x'), () => false)());
    expect(jobsSelectors.getJobs(store.getState())).toEqual({});
  });
});
