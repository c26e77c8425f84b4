import { describe, expect, it } from 'vitest';
import { applicationActions } from '../interface/applicationActions';
import { refreshLibrary } from '../libraryLoad/firstLoad';
import { NOTHING_SAVED } from '@lumenleaf/api-client';
import type { RootState } from '../core/storeState';
import { errorOf, ok, testStore } from '../testing/testStore';
import { booksActions, bookSelectors } from './booksSlice';
import { cloudsActions, cloudSelectors } from './cloudsSlice';
import { readerActions } from '../interface/readerSlice';
import { usersActions, usersSelectors } from './usersSlice';

const GET_ALL = '/api/lmf/v14/get/all';
type State = RootState;
const cloud = (id: string, extra: object = {}) => ({ id, name: id, members: ['s1'], admins: ['t1'], books: ['b1'], resources: [{ type: 'Book', id: 'b9' }], ...extra });

describe('loading books and clouds', () => {
  it('sends the bulk read for one collection and keeps the stamp', async () => {
    const { store, network } = testStore();
    network.on('POST', GET_ALL, ok({ books: [{ id: 'b1' }], serverMillisec: 77 }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    const [request] = network.to(GET_ALL);
    expect(request!.headers.Authorization).toBe('Bearer token-1');
    expect(request!.body).toEqual({
      upToVersion: '3',
      userOpts: { get: false },
      bookOpts: { get: true, order: '-updated' },
      annotationOpts: { get: false },
      bookmarkOpts: { get: false },
      cloudOpts: { get: false },
      commentOpts: { get: false },
      tagOpts: { get: false },
      appStateOpts: { get: false },
    });
    expect(store.getState().ApplicationState.lastPoll).toEqual({ allServerMillisec: 77, annotationsServerMillisec: 77 });
    expect(bookSelectors.getStatus(store.getState())).toBe('loaded');
  });

  it('keeps the books and "loaded" through a failed refresh; a failed first load is "failed" with none', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, { status: 503, body: {} });
    const failed = await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    expect(errorOf(failed)?.message).toBe("Your books couldn't be loaded (503)");
    expect(store.getState().BooksState).toMatchObject({ books: [], status: 'failed' });
    network.once('POST', GET_ALL, ok({ books: [{ id: 'b1' }] }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    network.once('POST', GET_ALL, ok(undefined));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    expect(store.getState().BooksState).toMatchObject({ books: [{ id: 'b1' }], status: 'loaded' });
  });

  it('stores an offline answer without a stamp and stops the delta polls', async () => {
    const { store, network } = testStore();
    network.on('POST', GET_ALL, { body: { result: { books: [{ id: 'b1' }] }, offlineCache: { empty: false } } });
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    expect(store.getState().BooksState.books).toHaveLength(1);
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBeUndefined();
  });

  it('counts only the last load started', async () => {
    const { store, network } = testStore();
    let answerA!: () => void;
    network.once('POST', GET_ALL, () => new Promise((resolve) => (answerA = () => resolve(ok({ books: [{ id: 'A' }] })))));
    const a = store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    expect(bookSelectors.getStatus(store.getState())).toBe('loading');
    await Promise.resolve();
    network.once('POST', GET_ALL, ok({ books: [{ id: 'B' }] }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    answerA();
    await a;
    expect(store.getState().BooksState.books).toEqual([{ id: 'B' }]);
  });

  it('gives each cloud its permissions and keeps whether the user may add clouds', async () => {
    const { store, network } = testStore();
    const permissions = { cloudId: 'c1', canEdit: true, canAddContent: true, canRemoveContent: true, canDelete: false };
    network.on('POST', GET_ALL, ok({ clouds: [cloud('c1')], cloudPermissions: { c1: permissions }, permissions: { canAddCloud: true } }));
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    expect(cloudSelectors.getClouds(store.getState()).c1!.permissions).toEqual(permissions);
    expect(cloudSelectors.getPermissions(store.getState())).toEqual({ canAddCloud: true });
    store.dispatch(cloudsActions.clearClouds());
    expect(cloudSelectors.getPermissions(store.getState())).toEqual({ canAddCloud: false });
  });
});

describe('the school\'s clouds', () => {
  it('keeps them by id and leaves the delta stamps alone', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ schoolClouds: [cloud('s1'), cloud('s2')], cloudPermissions: {}, serverMillisec: 50 }));
    await store.dispatch(cloudsActions.asyncActions.getInstitutionClouds());
    expect(network.to(GET_ALL)[0]!.body).toMatchObject({ schoolCloudOpts: { get: true, order: '-updated' }, cloudOpts: { get: false } });
    expect(Object.keys(cloudSelectors.getInstitutionClouds(store.getState()))).toEqual(['s1', 's2']);
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBe(0);
  });

  it('rejects an answer without them and changes nothing', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ schoolClouds: [cloud('s1')] }));
    await store.dispatch(cloudsActions.asyncActions.getInstitutionClouds());
    network.once('POST', GET_ALL, ok({ serverMillisec: 1 }));
    const result = await store.dispatch(cloudsActions.asyncActions.getInstitutionClouds());
    expect(result.meta.requestStatus).toBe('rejected');
    expect(Object.keys(cloudSelectors.getInstitutionClouds(store.getState()))).toEqual(['s1']);
  });
});

describe('cloud edits', () => {
  async function withCloud() {
    const harness = testStore();
    harness.network.once('POST', GET_ALL, ok({ clouds: [cloud('c1', { description: 'd' })], cloudPermissions: {} }));
    await harness.store.dispatch(cloudsActions.asyncActions.getClouds({}));
    return harness;
  }

  it('sends the whole update with every book id and keeps the change', async () => {
    const { store, network } = await withCloud();
    network.on('PUT', '/api/v14/update/cloud', ok({ id: 'c1' }));
    await store.dispatch(cloudsActions.asyncActions.updateCloud({ id: 'c1', name: 'Renamed' }));
    const [request] = network.to('/api/v14/update/cloud');
    expect(request!.url.search).toBe('?cloudId=c1');
    expect(request!.body).toEqual({
      name: 'Renamed',
      description: 'd',
      members: ['s1'],
      admins: ['t1'],
      books: ['b1', 'b9'],
      archivedFor: [],
      addBookAdminOnly: false,
      persistent: false,
      customBookSortOrder: false,
      extConfig: {},
    });
    expect(store.getState().CloudsState.clouds.c1!.name).toBe('Renamed');
  });

  it.each([
    ['refused with status 200', { body: { result: null, error: 'You are not allowed to edit this cloud' } }, 'You are not allowed to edit this cloud'],
    ['refused with 403', { status: 403, body: { error: 'No' } }, 'No'],
  ])('keeps the old cloud when the update is %s', async (_case, answer, message) => {
    const { store, network } = await withCloud();
    network.on('PUT', '/api/v14/update/cloud', answer);
    const result = await store.dispatch(cloudsActions.asyncActions.updateCloud({ id: 'c1', name: 'Renamed' }));
    expect(errorOf(result)).toMatchObject({ message, code: 'refused' });
    expect(store.getState().CloudsState.clouds.c1!.name).toBe('c1');
  });

  it('merges an update into the cloud as a delta left it, just before sending', async () => {
    const { store, network } = await withCloud();
    store.dispatch(cloudsActions.deltaClouds([cloud('c1', { description: 'New term', members: ['s2'], admins: ['t2'] })]));
    network.on('PUT', '/api/v14/update/cloud', ok({ id: 'c1' }));
    await store.dispatch(cloudsActions.asyncActions.updateCloud({ id: 'c1', name: 'Renamed' }));
    expect(network.to('/api/v14/update/cloud')[0]!.body).toMatchObject({ name: 'Renamed', description: 'New term', members: ['s2'], admins: ['t2'] });
    expect(store.getState().CloudsState.clouds.c1).toMatchObject({ name: 'Renamed', members: ['s2'] });
  });

  it('rejects an update of a cloud that is not stored, sending nothing', async () => {
    const { store, network } = await withCloud();
    const result = await store.dispatch(cloudsActions.asyncActions.updateCloud({ id: 'nope', name: 'x' }));
    expect(errorOf(result)?.message).toBe('Cloud nope not found in state, cannot update.');
    expect(network.to('/api/v14/update/cloud')).toHaveLength(0);
    expect(store.getState().CloudsState.clouds.nope).toBeUndefined();
  });

  it('adds a new cloud under its id with full permissions, and rejects an answer without an id', async () => {
    const { store, network } = await withCloud();
    network.once('POST', '/api/v14/add/cloud', ok({ id: 'c2' }));
    await store.dispatch(cloudsActions.asyncActions.addCloud({ name: 'New', members: [], admins: [], books: [] }));
    expect(store.getState().CloudsState.clouds.c2).toMatchObject({ type: 'User', persistent: true, permissions: { canEdit: true, canDelete: true } });
    network.once('POST', '/api/v14/add/cloud', ok({}));
    const result = await store.dispatch(cloudsActions.asyncActions.addCloud({ name: 'Lost', members: [], admins: [], books: [] }));
    expect(result.meta.requestStatus).toBe('rejected');
    network.once('POST', '/api/v14/add/cloud', { status: 403, body: { error: 'You are not allowed to create clouds' } });
    const refused = await store.dispatch(cloudsActions.asyncActions.addCloud({ name: 'Mine', members: [], admins: [], books: [] }));
    expect(errorOf(refused)).toMatchObject({ message: 'You are not allowed to create clouds', code: 'refused' });
  });

  it('keeps a cloud whose deletion the server refused', async () => {
    const { store, network } = await withCloud();
    network.once('DELETE', '/api/v14/delete/cloud', { body: { result: null, error: 'Not yours' } });
    await store.dispatch(cloudsActions.asyncActions.deleteCloud('c1'));
    expect(store.getState().CloudsState.clouds.c1).toBeDefined();
    network.once('DELETE', '/api/v14/delete/cloud', ok({ id: 'c1' }));
    await store.dispatch(cloudsActions.asyncActions.deleteCloud('c1'));
    expect(store.getState().CloudsState.clouds.c1).toBeUndefined();
  });
});

describe('the delta poll', () => {
  it('merges every collection and moves the stamp; a failure changes nothing', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ books: [{ id: 'b1' }, { id: 'b2' }], serverMillisec: 10 }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    network.once('GET', '/api/v14/delta/all', { status: 500, body: {} });
    await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBe(10);
    network.once(
      'GET',
      '/api/v14/delta/all',
      ok({ serverMillisec: 20, book: [{ id: 'b2', deleted: true }, { id: 'n1' }, { id: 'n2' }], cloud: [cloud('c1')], tag: [{ id: 't1', name: 'Fav' }] }),
    );
    await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    const [, request] = network.to('/api/v14/delta/all');
    expect(request!.url.search).toBe('?millisec=10&upToVersion=3&userEmail=');
    const state = store.getState();
    expect(state.BooksState.books.map((book) => book.id)).toEqual(['n1', 'n2', 'b1']);
    expect(Object.keys(state.CloudsState.clouds)).toEqual(['c1']);
    expect(state.TagsState.tags).toHaveLength(1);
    expect(state.ApplicationState.lastPoll.allServerMillisec).toBe(20);
  });
});

describe('answers that are not what they claim', () => {
  const loads = [
    ['books', () => booksActions.asyncActions.getConnectedBooks({}), (state: State) => state.BooksState.books, { title: 5 }],
    ['clouds', () => cloudsActions.asyncActions.getClouds({}), (state: State) => Object.values(state.CloudsState.clouds), { members: 'u1' }],
    ['users', () => usersActions.asyncActions.getConnectedUsers({}), (state: State) => state.UserState.users, { email: 5 }],
  ] as const;

  it.each(loads)('a load of %s keeps only its sound records', async (list, load, held, badMember) => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ [list]: [null, 7, 'x', { name: 'no id' }, { id: 'r1', ...badMember }, { id: 'r2' }], serverMillisec: 5 }));
    const result = await store.dispatch(load() as never);
    expect(errorOf(result)).toBeUndefined();
    expect(held(store.getState()).map((record) => record.id)).toEqual(['r2']);
  });

  it.each(
    loads.flatMap(([list, load, held]) =>
      [
        ['a member that is not a list', { [list]: 'oops', serverMillisec: 5 }, `the answer's ${list} is not a list`],
        ['a member that is an object', { [list]: { r9: { id: 'r9' } }, serverMillisec: 5 }, `the answer's ${list} is not a list`],
        ['nothing but null and number records', { [list]: [null, 7], serverMillisec: 5 }, `the answer's ${list} holds no readable record`],
        ['no list and no stamp', {}, `the answer has no list of ${list}`],
      ].map(([problem, result, reason]) => [`${list}: ${problem as string}`, load, held, result, reason as string] as const),
    ),
  )('%s fails the load and keeps what the store held', async (_case, load, held, result, reason) => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ books: [{ id: 'r1' }], clouds: [{ id: 'r1' }], users: [{ id: 'r1' }], serverMillisec: 5 }));
    await store.dispatch(load() as never);
    network.once('POST', GET_ALL, ok(result));
    const failed = await store.dispatch(load() as never);
    expect(errorOf(failed)?.message).toMatch(new RegExp(`couldn't be loaded: ${reason}$`));
    expect(held(store.getState()).map((record) => record.id)).toEqual(['r1']);
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBe(5);
  });

  it('fails a first load with nothing to show, and names an empty copy offline', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ clouds: 'oops', serverMillisec: 5 }));
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    expect(store.getState().CloudsState).toMatchObject({ clouds: {}, status: 'failed' });
    expect(cloudSelectors.getFailureCode(store.getState())).toBeUndefined();
    network.on('POST', GET_ALL, { body: { result: { books: [], clouds: [] }, offlineCache: { empty: true } } });
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    expect(cloudSelectors.getFailureCode(store.getState())).toBe(NOTHING_SAVED);
    expect(bookSelectors.getFailureCode(store.getState())).toBe(NOTHING_SAVED);
    network.on('POST', GET_ALL, ok({ books: [], clouds: [], serverMillisec: 6 }));
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    expect(cloudSelectors.getFailureCode(store.getState())).toBeUndefined();
  });

  it.each([
    ['a list that is not a list', { serverMillisec: 20, book: [{ id: 'n1' }], cloud: 'oops' }],
    ['a record list that is an object', { serverMillisec: 20, annotation: { n1: { id: 'n1' } } }],
    ['no time stamp', { book: [{ id: 'n1' }] }],
    ['a time stamp that is text', { serverMillisec: '20', book: [{ id: 'n1' }] }],
    ['no result', undefined],
  ])('a delta with %s changes nothing', async (_case, result) => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ books: [{ id: 'b1' }], serverMillisec: 10 }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    network.once('GET', '/api/v14/delta/all', ok(result));
    const failed = await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    expect(failed.meta.requestStatus).toBe('rejected');
    expect(store.getState().BooksState.books.map((book) => book.id)).toEqual(['b1']);
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBe(10);
  });

  it('a delta merges only its sound records', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ books: [{ id: 'b1' }, { id: 'b2' }], serverMillisec: 10 }));
    await store.dispatch(booksActions.asyncActions.getConnectedBooks({}));
    network.once('GET', '/api/v14/delta/all', ok({ serverMillisec: 20, book: [null, { id: 'b2', deleted: true }, 7, { id: 'n1' }], cloud: [{ id: 'c1', books: 'oops' }, { id: 'c2' }], tag: null }));
    await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    const state = store.getState();
    expect(state.BooksState.books.map((book) => book.id)).toEqual(['n1', 'b1']);
    expect(Object.keys(state.CloudsState.clouds)).toEqual(['c2']);
    expect(state.ApplicationState.lastPoll.allServerMillisec).toBe(20);
  });
});

describe('merging changed clouds', () => {
  const permissions = (canEdit: boolean) => ({ cloudId: 'c1', canEdit, canAddContent: canEdit, canRemoveContent: canEdit, canDelete: canEdit });
  it.each([
    ['keeps the stored permissions of a changed cloud that brings none', cloud('c1', { name: 'Renamed' }), permissions(true)],
    ['takes the permissions a changed cloud brings', cloud('c1', { name: 'Renamed', permissions: permissions(false) }), permissions(false)],
  ])('%s', async (_case, change, expected) => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ clouds: [cloud('c1')], cloudPermissions: { c1: permissions(true) } }));
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    store.dispatch(cloudsActions.deltaClouds([change]));
    expect(store.getState().CloudsState.clouds.c1).toMatchObject({ name: 'Renamed', permissions: expected });
  });
});

describe('the delta stamps of full loads', () => {
  it('start the polls from the earliest of a refresh\'s three answers', async () => {
    const { store, network } = testStore();
    const stamps = [30, 10, 20];
    network.on('POST', GET_ALL, () => ok({ serverMillisec: stamps.shift(), books: [], users: [], clouds: [] }));
    await refreshLibrary(store.dispatch);
    expect(store.getState().ApplicationState.lastPoll).toEqual({ allServerMillisec: 10, annotationsServerMillisec: 10 });
  });

  it('leave a refresh after a poll short of what only the poll brings: a tag made meanwhile comes with the next poll', async () => {
    const { store, network } = testStore();
    network.once('GET', '/api/v14/delta/all', ok({ serverMillisec: 100 }));
    await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    network.on('POST', GET_ALL, ok({ serverMillisec: 200, books: [], users: [], clouds: [] }));
    await refreshLibrary(store.dispatch);
    network.once('GET', '/api/v14/delta/all', ok({ serverMillisec: 300, tag: [{ id: 't1', name: 'Made at 150' }] }));
    await store.dispatch(applicationActions.asyncActions.getDeltaAll({}));
    expect(network.to('/api/v14/delta/all')[1]!.url.searchParams.get('millisec')).toBe('100');
    expect(store.getState().TagsState.tags.map((tag) => tag.id)).toEqual(['t1']);
    expect(store.getState().ApplicationState.lastPoll.allServerMillisec).toBe(300);
  });
});

describe('known clouds and people of the open book', () => {
  it('are the clouds holding the book and their members', async () => {
    const { store, network } = testStore();
    network.once('POST', GET_ALL, ok({ clouds: [cloud('c1'), cloud('c2', { books: [], resources: [], members: ['s2'] })] }));
    await store.dispatch(cloudsActions.asyncActions.getClouds({}));
    network.once('POST', GET_ALL, ok({ users: [{ id: 's2' }, { id: 's1' }, { id: 't1' }] }));
    await store.dispatch(usersActions.asyncActions.getConnectedUsers({}));
    store.dispatch(readerActions.updateReaderData({ bookId: 'b9' }));
    expect(cloudSelectors.getKnownClouds(store.getState()).map((known) => known.id)).toEqual(['c1']);
    expect(usersSelectors.getKnownUsers(store.getState()).map((user) => user.id)).toEqual(['s1']);
    store.dispatch(readerActions.updateReaderData({ bookId: 'other' }));
    expect(usersSelectors.getKnownUsers(store.getState())).toEqual([]);
  });
});
