import type { Persistor } from 'redux-persist';
import { describe, expect, it } from 'vitest';
import { authActions } from '../core/authSlice';
import { applicationActions } from '../interface/applicationActions';
import { annotationsActions } from '../notes/annotationsSlice';
import { bookmarksActions } from '../notes/bookmarksSlice';
import { commentsActions } from '../notes/commentsSlice';
import { homeSettingsActions } from '../interface/homeSettingsSlice';
import { pdfActions } from '../interface/pdfSlice';
import { searchActions } from '../interface/searchSlice';
import { booksActions } from '../library/booksSlice';
import { memoryStorage, ok, testStore } from '../testing/testStore';
import { createAppStore } from './createAppStore';

const initialPdf = () => createAppStore({ storage: memoryStorage() }).store.getState().PDFState;

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function rehydrated(persistor: Persistor): Promise<void> {
  return new Promise((resolve) => {
    const check = () => persistor.getState().bootstrapped && (unsubscribe(), resolve());
    const unsubscribe = persistor.subscribe(check);
    check();
  });
}

describe('the store assembly', () => {
  it('has the sixteen keys in order', () => {
    const { store } = testStore();
    expect(Object.keys(store.getState()).filter((key) => key !== '_persist')).toEqual([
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

  it('keeps exactly the three preference slices in persist:root', async () => {
    const { store, persistor, storage } = testStore();
    await rehydrated(persistor);
    store.dispatch(pdfActions.updatePDFSettings({ gutterSize: 24 }));
    await persistor.flush();
    const record = JSON.parse(storage.items.get('persist:root')!) as Record<string, string>;
    expect(Object.keys(record).sort()).toEqual(['HomeSettingsState', 'PDFState', 'SearchState', '_persist']);
    expect(JSON.parse(record.PDFState!).settings.gutterSize).toBe(24);
    expect(JSON.parse(record._persist!)).toEqual({ version: -1, rehydrated: true });
  });

  it('signs out to the preferences alone, without the searched text', async () => {
    const { store, network } = testStore();
    network.on('POST', '/api/lmf/v14/get/all', ok({ books: [{ id: 'b1', title: 'Atlas' }], serverMillisec: 5 }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    store.dispatch(pdfActions.updatePDFSettings({ gutterSize: 24 }));
    store.dispatch(homeSettingsActions.updateHomeSettings({ tileSize: 'large' }));
    store.dispatch(searchActions.setSearchQuery('photosynthesis'));
    store.dispatch(searchActions.toggleCaseSensitive());

    await store.dispatch(authActions.asyncActions.logout());
    await flush();

    const state = store.getState();
    expect(state.BooksState.books).toEqual([]);
    expect(state.AuthState.user.access_token).toBeNull();
    expect(state.ApplicationState.lastPoll.allServerMillisec).toBe(0);
    expect(state.PDFState.settings.gutterSize).toBe(24);
    expect(state.HomeSettingsState.tileSize).toBe('large');
    expect(state.SearchState).toMatchObject({ query: '', caseSensitive: true, phraseSearch: true });
  });

  it('restores the preferences from local storage by default', async () => {
    localStorage.setItem(
      'persist:root',
      JSON.stringify({
        PDFState: JSON.stringify({ ...initialPdf(), scale: 1.5 }),
        _persist: JSON.stringify({ version: -1, rehydrated: true }),
      }),
    );
    const { store, persistor } = createAppStore();
    await rehydrated(persistor);
    expect(store.getState().PDFState.scale).toBe(1.5);
    localStorage.clear();
  });

  it.each([
    ['the delta poll', 'GET', '/api/v14/delta/all', ok({ serverMillisec: 9, book: [{ id: 'b1' }], annotation: [{ id: 'n1' }] }), () => applicationActions.asyncActions.getDeltaAll({})],
    ['the notes poll', 'GET', '/api/v14/delta/annotations', ok({ serverMillisec: 9, annotation: [{ id: 'n1' }] }), () => annotationsActions.asyncActions.getDeltaAnnotations({})],
    ['the scope parameters', 'GET', '/api/v14/user_scope_params', ok({ U_Publisher_Author: { publishers: ['Tidewater Press'] } }), () => authActions.asyncActions.getUserScopeParams()],
    ['a bookmarks load', 'POST', '/api/lmf/v14/get/all', ok({ bookmarks: [{ id: 'm1' }] }), () => bookmarksActions.asyncActions.getBookmarks({ filterBookIds: ['b1'] })],
    ['a comments load', 'POST', '/api/lmf/v14/get/all', ok({ comments: [{ id: 'c1' }] }), () => commentsActions.asyncActions.getComments({})],
  ] as const)('keeps the answer of %s sent for one user out of the next user\'s store', async (_case, method, path, answer, action) => {
    const { store, network } = testStore();
    store.dispatch(applicationActions.setAllServerMilliSec(5));
    let release!: () => void;
    network.on(method, path, () => new Promise((resolve) => (release = () => resolve(answer))));
    const out = store.dispatch(action() as never) as unknown as Promise<unknown>;
    await flush();
    await store.dispatch(authActions.asyncActions.logout());
    store.dispatch(authActions.setAccessToken('token-of-the-next-user'));
    release();
    await out;
    const state = store.getState();
    expect(state.BooksState.books).toEqual([]);
    expect(state.AnnotationsState.annotations).toEqual([]);
    expect(state.BookmarksState.bookmarks).toEqual([]);
    expect(state.CommentsState.comments).toEqual([]);
    expect(state.AuthState.scopeParams).toBeNull();
    expect(state.ApplicationState.lastPoll).toEqual({ allServerMillisec: 0 });
  });

  it('drops a load that answers after a sign-out', async () => {
    const { store, network } = testStore();
    let answer!: (value: unknown) => void;
    network.on('POST', '/api/lmf/v14/get/all', () => new Promise((resolve) => (answer = resolve)).then(() => ok({ books: [{ id: 'b1' }] })));
    const load = store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    await flush();
    await store.dispatch(authActions.asyncActions.logout());
    answer(undefined);
    await load;
    expect(store.getState().BooksState).toMatchObject({ books: [], status: 'idle' });
  });
});
