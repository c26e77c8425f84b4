import { describe, expect, it } from 'vitest';
import { createEmptyAnnotation } from '@lumenleaf/data';
import { jobsSelectors } from '../core/jobsSlice';
import { appStatesActions } from '../appStates/appStatesSlice';
import { applicationActions } from '../interface/applicationActions';
import { readerActions } from '../interface/readerSlice';
import { errorOf, ok, testStore } from '../testing/testStore';
import { annotationsActions, annotationsSelectors } from './annotationsSlice';
import { bookmarksActions } from './bookmarksSlice';
import { commentsActions } from './commentsSlice';
import type { Annotation } from './noteRecords';

const GET_ALL = '/api/lmf/v14/get/all';
const note = (id: string, extra: Partial<Annotation> = {}): Annotation =>
  ({ id, book: 'b1', author: 'u1', created: '', updated: '', deleted: false, type: 'Text', location: { pageNumber: 1 }, text: 'Hi', ...extra }) as Annotation;
const toasts = (state: ReturnType<ReturnType<typeof testStore>['store']['getState']>) =>
  Object.values(jobsSelectors.getJobs(state)).map((job) => job.description);

describe('loading a book\'s notes', () => {
  it('asks for notes with comments, keeps both, and leaves the delta stamps alone', async () => {
    const { store, network } = testStore();
    network.on('POST', GET_ALL, ok({ annotations: [note('n1')], comments: [{ id: 'c1' }], serverMillisec: 99 }));
    await store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['b1'] }));
    const body = network.to(GET_ALL)[0]!.body as Record<string, unknown>;
    expect(body).toMatchObject({ annotationOpts: { get: true }, commentOpts: { get: true }, bookOpts: { get: false }, filterBookIds: ['b1'] });
    const state = store.getState();
    expect(state.AnnotationsState.annotations).toHaveLength(1);
    expect(state.CommentsState.comments).toEqual([{ id: 'c1' }]);
    expect(annotationsSelectors.getLoadState(state)).toBe('done');
    expect(state.ApplicationState.lastPoll.allServerMillisec).toBe(0);
  });

  it('drops the answer of an older load: a fast switch of books keeps the new book\'s notes and comments', async () => {
    const { store, network } = testStore();
    let answerA!: () => void;
    network.once('POST', GET_ALL, () => new Promise((resolve) => (answerA = () => resolve(ok({ annotations: [note('a')], comments: [{ id: 'ca' }] })))));
    const a = store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['A'] }));
    await Promise.resolve();
    network.once('POST', GET_ALL, ok({ annotations: [note('b')], comments: [{ id: 'cb' }] }));
    await store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['B'] }));
    answerA();
    await a;
    expect(store.getState().AnnotationsState.annotations.map((n) => n.id)).toEqual(['b']);
    expect(store.getState().CommentsState.comments).toEqual([{ id: 'cb' }]);
  });

  it('keeps the notes shown when a reload fails, without a toast', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ annotations: [note('n1')], serverMillisec: 1 }));
    await store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['b1'] }));
    network.once('POST', GET_ALL, { status: 500, body: {} });
    await store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['b1'] }));
    expect(annotationsSelectors.getLoadState(store.getState())).toBe('failed');
    expect(store.getState().AnnotationsState.annotations).toHaveLength(1);
    expect(toasts(store.getState())).toEqual([]);
  });
});

describe('per-book and per-user reads', () => {
  it.each([
    ['notes', () => annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['b1'] })],
    ['bookmarks', () => bookmarksActions.asyncActions.getBookmarks({ filterBookIds: ['b1'] })],
    ['comments', () => commentsActions.asyncActions.getComments({})],
    ['app states', () => appStatesActions.asyncActions.getAppStates({})],
  ] as const)('of %s leave the delta stamps where the polls put them', async (_case, action) => {
    const { store, network } = testStore();
    store.dispatch(applicationActions.setAllServerMilliSec(40));
    network.on('POST', GET_ALL, ok({ annotations: [], bookmarks: [], comments: [], appStates: [], serverMillisec: 99 }));
    const result = (await store.dispatch(action() as never)) as unknown as { meta: { requestStatus: string } };
    expect(result.meta.requestStatus).toBe('fulfilled');
    expect(store.getState().ApplicationState.lastPoll).toEqual({ allServerMillisec: 40, annotationsServerMillisec: 40 });
  });
});

describe('saving notes', () => {
  it('sends the create body with keep-alive up to 60,000 bytes', async () => {
    const { store, network } = testStore();
    network.on('POST', '/api/v14/add/annotation', ok({ id: 'x' }));
    const overhead = JSON.stringify({ ...note('k', { text: '' }), options: { status: null, type: null }, textFormat: 'PLAIN', authorID: 'u1', bookID: 'b1', version: '2', type: 'Text' }).length;
    await store.dispatch(annotationsActions.asyncActions.addAnnotation(note('k', { text: 'x'.repeat(60_000 - overhead) })));
    await store.dispatch(annotationsActions.asyncActions.addAnnotation(note('k', { text: 'x'.repeat(60_001 - overhead) })));
    const [small, large] = network.to('/api/v14/add/annotation');
    expect(small!.body).toMatchObject({ authorID: 'u1', bookID: 'b1', textFormat: 'PLAIN', version: '2', type: 'Text', options: { status: null, type: null } });
    expect([small!.keepalive, large!.keepalive]).toEqual([true, false]);
  });

  const bare = { id: 'w1', book: 'b1', author: 'u1', created: '', updated: '', deleted: false } as unknown as Annotation;
  const drawing = createEmptyAnnotation({ author: 'u1', book: 'b1', color: '#000000', pageNumber: 2, rect: { x: 1, y: 2, width: 3, height: 4 }, type: 'Path' });
  const publisher = { ...bare, type: 'Text', version: '2', text: 'Read on', options: { type: 'Publisher', status: 'Published' } } as Annotation;
  it.each([
    ['a record without version, type, note or publisher options', bare, { version: '2', type: 'Text', text: '', options: { status: null, type: null } }, ['location', 'data']],
    ['an item on a page', drawing, { version: '3', type: 'Path', text: '', location: { pageNumber: 2 }, data: drawing.data, options: { status: null, type: null } }, []],
    ['a publisher note', publisher, { version: '2', type: 'Text', text: 'Read on', options: { type: 'Publisher', status: 'Published' } }, ['location', 'data']],
  ] as [string, Annotation, Record<string, unknown>, string[]][])('sends %s in the create and the update body', async (_case, record, wanted, absent) => {
    const { store, network } = testStore();
    network.on('POST', '/api/v14/add/annotation', ok({ id: record.id }));
    network.on('PUT', '/api/v14/update/annotation', ok({ id: record.id }));
    const stale = { ...record, clientUpdated: '2099-01-01T00:00:00.000Z' };
    await store.dispatch(annotationsActions.asyncActions.addAnnotation(stale));
    await store.dispatch(annotationsActions.asyncActions.updateAnnotation(stale));
    const [created] = network.to('/api/v14/add/annotation');
    const [updated] = network.to('/api/v14/update/annotation');
    for (const body of [created!.body, updated!.body] as Record<string, unknown>[]) {
      expect(body).toMatchObject({ ...wanted, id: record.id, authorID: 'u1', bookID: 'b1', textFormat: 'PLAIN' });
      for (const member of absent) expect(body).not.toHaveProperty(member);
    }
    // The create carries the record's own edit time; an update the time it is sent, even before a newer one.
    expect((created!.body as Annotation).clientUpdated).toBe('2099-01-01T00:00:00.000Z');
    expect((updated!.body as Annotation).clientUpdated! < '2099').toBe(true);
  });

  it('replaces a note a delta already brought in instead of adding a second copy', async () => {
    const { store, network } = testStore();
    network.once('GET', '/api/v14/delta/annotations', ok({ serverMillisec: 5, annotation: [note('old'), note('n1', { text: 'from delta' })] }));
    await store.dispatch(annotationsActions.asyncActions.getDeltaAnnotations({}));
    expect(store.getState().ApplicationState.lastPoll.annotationsServerMillisec).toBe(5);
    network.on('POST', '/api/v14/add/annotation', ok({ id: 'n1' }));
    await store.dispatch(annotationsActions.asyncActions.addAnnotation(note('n1', { text: 'mine' })));
    expect(store.getState().AnnotationsState.annotations.map((n) => `${n.id}:${n.text}`)).toEqual(['old:Hi', 'n1:mine']);
  });

  it.each([
    ['a refusal with status 200', { body: { result: { error: 'Your note contains language that is not allowed' } } }, 'Annotation not saved: Your note contains language that is not allowed'],
    ['a refusal with 403', { status: 403, body: { error: "You cannot edit another user's note" } }, "Annotation not saved: You cannot edit another user's note"],
    ['a refusal without a reason', { status: 400, body: {} }, 'Annotation not saved: Request failed with status 400'],
  ])('shows one toast for %s and keeps the note out', async (_case, answer, toast) => {
    const { store, network } = testStore();
    network.on('POST', '/api/v14/add/annotation', answer);
    const result = await store.dispatch(annotationsActions.asyncActions.addAnnotation(note('n1')));
    expect(result.type).toBe('annotations/add/rejected');
    expect(errorOf(result)?.code).toBe('refused');
    expect(toasts(store.getState())).toEqual([toast]);
    expect(store.getState().AnnotationsState.annotations).toEqual([]);
  });

  it('deletes a note only when the server took the deletion', async () => {
    const { store, network } = testStore();
    network.once('POST', '/api/v14/add/annotation', ok({ id: 'n1' }));
    await store.dispatch(annotationsActions.asyncActions.addAnnotation(note('n1')));
    network.once('DELETE', '/api/v14/delete/annotation', { body: { result: null, error: "You cannot delete another user's note" } });
    await store.dispatch(annotationsActions.asyncActions.deleteAnnotation('n1'));
    expect(store.getState().AnnotationsState.annotations).toHaveLength(1);
    network.once('DELETE', '/api/v14/delete/annotation', ok({ id: 'n1' }));
    await store.dispatch(annotationsActions.asyncActions.deleteAnnotation('n1'));
    expect(store.getState().AnnotationsState.annotations).toHaveLength(0);
  });
});

describe('refusals with status 200', () => {
  const refusal = { body: { result: null, error: 'Not yours' } };
  const bookmark = { id: 'm1', bookId: 'b1', cloudIds: [], location: '3', text: 'Here', version: '2' as const };
  async function withNotes() {
    const harness = testStore();
    harness.store.dispatch(commentsActions.setComments([{ id: 'c1', subjectId: 'n1', text: 'Before' }]));
    harness.network.once('POST', '/api/v14/add/annotation', ok({ id: 'n1' })).once('POST', '/api/v14/add/bookmark', ok({ id: 'm1' }));
    await harness.store.dispatch(annotationsActions.asyncActions.addAnnotation(note('n1', { text: 'Before' })));
    await harness.store.dispatch(bookmarksActions.asyncActions.addBookmark(bookmark));
    return harness;
  }
  it.each([
    ['a note update', 'PUT', '/api/v14/update/annotation', () => annotationsActions.asyncActions.updateAnnotation(note('n1', { text: 'After' })), 'Annotation not saved: Not yours'],
    ['a comment update', 'PUT', '/api/v14/update/comment', () => commentsActions.asyncActions.updateComment({ id: 'c1', subjectId: 'n1', text: 'After' }), 'Comment not saved: Not yours'],
    ['a comment deletion', 'DELETE', '/api/v14/delete/comment', () => commentsActions.asyncActions.deleteComment('c1'), 'Comment not saved: Not yours'],
    ['a bookmark deletion', 'DELETE', '/api/v14/delete/bookmark', () => bookmarksActions.asyncActions.deleteBookmark('m1'), 'Bookmark not saved: Not yours'],
  ] as const)('reject %s and keep the store as it was', async (_case, method, path, action, toast) => {
    const { store, network } = await withNotes();
    network.once(method, path, refusal);
    const result = (await store.dispatch(action() as never)) as unknown as { meta: { requestStatus: string } };
    expect(result.meta.requestStatus).toBe('rejected');
    expect(errorOf(result)).toMatchObject({ message: 'Not yours', code: 'refused' });
    const state = store.getState();
    expect(state.AnnotationsState.annotations.map((n) => n.text)).toEqual(['Before']);
    expect(state.CommentsState.comments.map((c) => c.text)).toEqual(['Before']);
    expect(state.BookmarksState.bookmarks).toEqual([bookmark]);
    expect(toasts(state)).toEqual(toast ? [toast] : []);
  });

  it('select a note by id, and leave the state untouched when a deselect or a select changes nothing', async () => {
    const { store } = await withNotes();
    store.dispatch(annotationsActions.setSelectedAnnotation('n1'));
    const selected = store.getState().AnnotationsState;
    expect(selected.selectedAnnotation?.id).toBe('n1');
    store.dispatch(annotationsActions.setSelectedAnnotation('n1'));
    expect(store.getState().AnnotationsState).toBe(selected);
    for (const nothing of ['', 'missing', null, undefined]) {
      store.dispatch(annotationsActions.setSelectedAnnotation(nothing));
      expect(store.getState().AnnotationsState.selectedAnnotation).toBeNull();
    }
    const cleared = store.getState().AnnotationsState;
    store.dispatch(annotationsActions.setSelectedAnnotation(''));
    expect(store.getState().AnnotationsState).toBe(cleared);
  });

  it('send a note update with the time of the change and without an absent place, and replace the selected copy', async () => {
    const { store, network } = await withNotes();
    store.dispatch(annotationsActions.setSelectedAnnotation('n1'));
    network.once('PUT', '/api/v14/update/annotation', ok({ id: 'n1' }));
    await store.dispatch(annotationsActions.asyncActions.updateAnnotation(note('n1', { text: 'After', location: undefined })));
    const [request] = network.to('/api/v14/update/annotation');
    expect(request!.url.search).toBe('?id=n1');
    expect(request!.body).toMatchObject({ text: 'After', authorID: 'u1', bookID: 'b1', clientUpdated: expect.stringMatching(/^\d{4}-\d\d-\d\dT/) });
    expect(request!.body).not.toHaveProperty('location');
    expect(annotationsSelectors.getSelectedAnnotation(store.getState())?.text).toBe('After');
  });
});

describe('reviews', () => {
  it('sends the expected revision, and a 409 rejects with the conflict code', async () => {
    const { store, network } = testStore();
    network.once('POST', /\/api\/v14\/annotations\/.+\/review$/, { status: 409, body: { error: 'Changed' } });
    const result = await store.dispatch(annotationsActions.asyncActions.reviewAnnotation({ id: 'a/b', decision: 'approve' }));
    const [request] = network.requests;
    expect(request!.path).toBe('/api/v14/annotations/a%2Fb/review');
    expect(request!.body).toEqual({ decision: 'approve', expectedRevision: 0 });
    expect(errorOf(result)?.code).toBe('conflict');
  });

  it('puts the decision on the stored note', async () => {
    const { store, network } = testStore();
    network.once('GET', '/api/v14/delta/annotations', ok({ serverMillisec: 1, annotation: [note('n1', { moderation: { status: 'pending' } })] }));
    await store.dispatch(annotationsActions.asyncActions.getDeltaAnnotations({}));
    network.once('POST', '/api/v14/annotations/n1/review', ok({ ...note('n1', { text: 'server copy' }), moderation: { status: 'approved' } }));
    await store.dispatch(annotationsActions.asyncActions.reviewAnnotation({ id: 'n1', decision: 'approve', revision: 3 }));
    expect(store.getState().AnnotationsState.annotations[0]).toMatchObject({ text: 'Hi', moderation: { status: 'approved' } });
  });

  it('answers 0 approved and 0 skipped when the server gives no counts', async () => {
    const { store, network } = testStore();
    network.once('POST', '/api/v14/annotations/review-all', ok({}));
    const result = await store.dispatch(annotationsActions.asyncActions.approveAnnotations({ notes: [{ id: 'n1', revision: 2 }, { id: 'n2' }] }));
    expect(result.payload).toEqual({ approved: 0, skipped: 0 });
    expect(network.requests[0]!.body).toEqual({ ids: ['n1', 'n2'], expectedRevisions: { n1: 2, n2: 0 }, decision: 'approve' });
  });
});

describe('page selectors', () => {
  it('give the same list for a page until the book\'s notes change, and one empty list for an empty page', async () => {
    const { store, network } = testStore();
    store.dispatch(readerActions.updateReaderData({ bookId: 'b1' }));
    network.once('POST', GET_ALL, ok({ annotations: [note('n1'), note('n2', { location: { pageNumber: 2 } }), note('x', { book: 'b2' })], serverMillisec: 1 }));
    await store.dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: ['b1'] }));
    const first = annotationsSelectors.getAnnotationByBookAndPage(store.getState(), 1);
    store.dispatch(annotationsActions.updateCurrentTool('Path'));
    expect(annotationsSelectors.getAnnotationByBookAndPage(store.getState(), 1)).toBe(first);
    expect(first.map((n) => n.id)).toEqual(['n1']);
    expect(annotationsSelectors.getAnnotationByBookAndPage(store.getState(), 7)).toBe(annotationsSelectors.getAnnotationByBookAndPage(store.getState(), 8));
    store.dispatch(annotationsActions.updateCurrentlyDrawing(3));
    expect(annotationsSelectors.getCurrentlyDrawing(store.getState())).toEqual({ pageNumber: 3 });
    store.dispatch(annotationsActions.updateCurrentlyDrawing(0));
    expect(annotationsSelectors.getCurrentlyDrawing(store.getState())).toBeUndefined();
  });
});

describe('comments and bookmarks', () => {
  it('sends a comment with its defaults and toasts a refusal with the subject "Comment"', async () => {
    const { store, network } = testStore();
    network.once('POST', '/api/v14/add/comment', { body: { result: null, error: 'Comments are turned off for this book' } });
    await store.dispatch(commentsActions.asyncActions.addComment({ id: 'c1', subjectId: 'n1' }));
    expect(network.requests[0]!.body).toEqual({ id: 'c1', subjectId: 'n1', authorId: '', subjectType: 'Unknown', text: '', visibleInClouds: [], version: '2' });
    expect(toasts(store.getState())).toEqual(['Comment not saved: Comments are turned off for this book']);
    expect(store.getState().CommentsState.comments).toEqual([]);
  });

  it('empties the comments when a load has none', async () => {
    const { store, network } = testStore();
    store.dispatch(commentsActions.setComments([{ id: 'c1' }]));
    // The server leaves out a collection without records.
    network.once('POST', GET_ALL, ok({ serverMillisec: 1 }));
    await store.dispatch(commentsActions.asyncActions.getComments({}));
    expect(store.getState().CommentsState.comments).toEqual([]);
  });

  it('keeps a bookmark out that the server refused, saying why, and adds one it took', async () => {
    const { store, network } = testStore();
    const bookmark = { id: 'm1', bookId: 'b1', cloudIds: [], location: '3', text: 'Here', version: '2' as const };
    network.once('POST', '/api/v14/add/bookmark', { status: 403, body: { error: 'You cannot bookmark this book' } });
    const refused = await store.dispatch(bookmarksActions.asyncActions.addBookmark(bookmark));
    expect(refused.meta.requestStatus).toBe('rejected');
    expect(store.getState().BookmarksState.bookmarks).toEqual([]);
    network.once('POST', '/api/v14/add/bookmark', ok({ id: 'm1' }));
    await store.dispatch(bookmarksActions.asyncActions.addBookmark(bookmark));
    expect(store.getState().BookmarksState.bookmarks).toEqual([bookmark]);
    expect(toasts(store.getState())).toEqual(['Bookmark not saved: You cannot bookmark this book']);
  });
});
