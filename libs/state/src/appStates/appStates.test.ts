import { describe, expect, it } from 'vitest';
import { authActions } from '../core/authSlice';
import { errorOf, ok, testStore } from '../testing/testStore';
import { appStatesActions, appStatesSelectors, sameTags } from './appStatesSlice';

const GET_ALL = '/api/lmf/v14/get/all';
const layout = { realm: 'CloudsPage' };

async function signedIn(id = 'u1') {
  const harness = testStore();
  await harness.store.dispatch(authActions.asyncActions.updateAuth({ user: { userId: id, access_token: 'token-1' } }));
  return harness;
}

describe('app states', () => {
  it('tells tag sets apart exactly', () => {
    expect(sameTags({ realm: 'TourState', bookId: 'x' }, { realm: 'TourState' })).toBe(false);
    expect(sameTags({ realm: 'TourState', bookId: 'x' }, { bookId: 'x', realm: 'TourState' })).toBe(true);
  });

  it('fails a read without a list and changes nothing', async () => {
    const { store, network } = await signedIn();
    network.once('POST', GET_ALL, ok({ serverMillisec: 1 }));
    const result = await store.dispatch(appStatesActions.asyncActions.getAppStates({}));
    expect(errorOf(result)?.message).toBe("Your saved settings couldn't be loaded");
    expect(appStatesSelectors.getAppStatesStatus(store.getState())).toBe('failed');
  });

  it('keeps a write that is still out through a read that does not have it yet', async () => {
    const { store, network } = await signedIn();
    let answerWrite!: () => void;
    network.once('PUT', '/api/v14/update/app_state', () => new Promise((resolve) => (answerWrite = () => resolve(ok({ ids: ['x'] })))));
    const write = store.dispatch(appStatesActions.asyncActions.updateAppState({ tags: layout, state: { order: ['c2', 'c1'] } }));
    network.once('POST', GET_ALL, ok({ appStates: [{ tags: layout, state: { order: ['c1'] } }] }));
    await store.dispatch(appStatesActions.asyncActions.getAppStates({}));
    expect(appStatesSelectors.getAppStates(store.getState())[0]!.state).toEqual({ order: ['c2', 'c1'] });
    expect(appStatesSelectors.getAppStatesLoaded(store.getState())).toBe(true);
    answerWrite();
    await write;
    expect(store.getState().AppStatesState.pendingWrites).toEqual({});
    const [request] = network.to('/api/v14/update/app_state');
    expect(request!.body).toEqual([{ tags: layout, state: { order: ['c2', 'c1'] }, date: expect.any(String), version: '3' }]);
    expect(Number(request!.url.searchParams.get('currentDateMs'))).toBe(Date.parse((request!.body as { date: string }[])[0]!.date));
  });

  it.each([
    ['refused with status 200', { body: { result: { error: 'No' } } }, 200],
    ['refused with 400', { status: 400, body: { error: 'No' } }, 400],
    ['lost on the network', new Error('Failed to fetch'), undefined],
  ])('rolls back a new app state that was %s', async (_case, answer, status) => {
    const { store, network } = await signedIn();
    network.once('PUT', '/api/v14/update/app_state', answer);
    const result = await store.dispatch(appStatesActions.asyncActions.updateAppState({ tags: layout, state: { order: [] } }));
    expect(result.payload).toEqual({ status });
    expect(appStatesSelectors.getAppStates(store.getState())).toEqual([]);
  });

  it('puts the previous state back after a refused write, unless a later write replaced it', async () => {
    const { store, network } = await signedIn();
    network.once('POST', GET_ALL, ok({ appStates: [{ tags: layout, state: { v: 0 } }] }));
    await store.dispatch(appStatesActions.asyncActions.getAppStates({}));
    network.once('PUT', '/api/v14/update/app_state', { status: 500, body: {} });
    await store.dispatch(appStatesActions.asyncActions.updateAppState({ tags: layout, state: { v: 1 } }));
    expect(appStatesSelectors.getAppStates(store.getState())[0]!.state).toEqual({ v: 0 });

    let failFirst!: () => void;
    network.once('PUT', '/api/v14/update/app_state', () => new Promise((resolve) => (failFirst = () => resolve({ status: 500, body: {} }))));
    const first = store.dispatch(appStatesActions.asyncActions.updateAppState({ tags: layout, state: { v: 2 } }));
    network.once('PUT', '/api/v14/update/app_state', ok({}));
    await store.dispatch(appStatesActions.asyncActions.updateAppState({ tags: layout, state: { v: 3 } }));
    failFirst();
    await first;
    expect(appStatesSelectors.getAppStates(store.getState())[0]!.state).toEqual({ v: 3 });
  });

  it('counts the set as loaded only for a whole read of the signed-in user', async () => {
    const { store, network } = await signedIn('u1');
    network.on('POST', GET_ALL, ok({ appStates: [] }));
    await store.dispatch(appStatesActions.asyncActions.getAppStates({ filterBookIds: ['b1'] }));
    expect(appStatesSelectors.getAppStatesLoaded(store.getState())).toBe(false);
    await store.dispatch(appStatesActions.asyncActions.getAppStates({}));
    expect(appStatesSelectors.getAppStatesLoaded(store.getState())).toBe(true);
    await store.dispatch(authActions.asyncActions.updateAuth({ user: { userId: 'u2' } }));
    expect(appStatesSelectors.getAppStatesLoaded(store.getState())).toBe(false);
  });
});
