import { describe, expect, it } from 'vitest';
import { loadFailed, loadStarted } from './loadStatus';
import { mergeChangedList, mergeChangedMap } from './mergeChanges';
import { joinPermissions } from './permissions';
import { ok, testStore } from '../testing/testStore';
import { authActions, authSelectors } from './authSlice';

describe('joinPermissions', () => {
  it.each([
    ['Teacher', [], 'content', { read: true, write: true }],
    ['Teacher', [], 'institutionClouds', undefined],
    ['Student', ['U_PopulateSchoolClouds'], 'institutionClouds', { read: true, write: false }],
    ['ResellerAdmin', [], 'orders.items.discount', { read: true, write: false }],
    ['ResellerAdmin', [], 'orders.items', { read: true, write: false }],
    ['Admin', [], 'orders.items.discount', { read: true, write: true }],
    ['Admin', [], 'orders', { read: true, write: false }],
    ['Teacher', ['U_Order_Discount'], 'orders.items.discount', { read: true, write: true }],
    ['Student', ['U_Operations'], 'orders.items.salesStatus', { read: true, write: true }],
    ['Student', [], 'content', undefined],
    ['Nobody', ['NoSuchScope'], 'users', undefined],
  ])('%s with %j gives %s %j', (role, scopes, path, access) => {
    expect(joinPermissions(role, scopes)[path]).toEqual(access);
  });
});

describe('load status', () => {
  it.each([
    ['idle', 'loading', 'failed'],
    ['failed', 'loading', 'failed'],
    ['loaded', 'loaded', 'loaded'],
  ] as const)('from %s', (from, started, failed) => {
    expect(loadStarted(from)).toBe(started);
    expect(loadFailed(from)).toBe(failed);
  });
});

describe('merging changed records', () => {
  const stored = [
    { id: 'a', v: 1 },
    { id: 'b', v: 1 },
  ];
  it.each([
    ['a changed record in place', [{ id: 'b', v: 2 }], ['a1', 'b2']],
    ['a deleted one removed', [{ id: 'a', v: 1, deleted: true }], ['b1']],
    ['new ones in front, in order', [{ id: 'x', v: 1 }, { id: 'y', v: 1 }], ['x1', 'y1', 'a1', 'b1']],
    ['a deleted unknown one ignored', [{ id: 'z', v: 1, deleted: true }], ['a1', 'b1']],
    ['nothing for no changes', [], ['a1', 'b1']],
  ])('%s', (_case, changes, expected) => {
    expect(mergeChangedList(stored, changes).map((record) => `${record.id}${record.v}`)).toEqual(expected);
  });

  it('merges a map by key, new entries first', () => {
    const merged = mergeChangedMap({ a: { id: 'a', v: 1 }, b: { id: 'b', v: 1 } }, [
      { id: 'b', v: 2 },
      { id: 'c', v: 1 },
      { id: 'a', v: 1, deleted: true },
    ]);
    expect(Object.keys(merged)).toEqual(['c', 'b']);
    expect(merged.b).toEqual({ id: 'b', v: 2 });
  });
});

describe('the signed-in user', () => {
  it('takes every claim, the id from userId, "Student" without a role, and the scopes of userScope', async () => {
    const { store } = testStore();
    await store.dispatch(authActions.asyncActions.updateAuth({ user: { userId: 'u1', role: '', userScope: 'U_PopulateSchoolClouds', resellerId: 'r1' } }));
    expect(authSelectors.getUser(store.getState())).toMatchObject({ id: 'u1', resellerId: 'r1', access_token: 'token-1' });
    expect(authSelectors.getUserPermissions(store.getState())).toMatchObject({ role_student: { read: true, write: true }, institutionClouds: { read: true, write: false } });
  });

  it('keeps the scope parameters, and keeps them through a failed request', async () => {
    const { store, network } = testStore();
    const params = { U_Publisher_Author: { publishers: ['Tidewater Press'] } };
    network.once('GET', '/api/v14/user_scope_params', ok(params));
    await store.dispatch(authActions.asyncActions.getUserScopeParams());
    network.once('GET', '/api/v14/user_scope_params', { status: 500, body: {} });
    const failed = await store.dispatch(authActions.asyncActions.getUserScopeParams());
    expect(failed.meta.requestStatus).toBe('rejected');
    expect(authSelectors.getUserScopeParams(store.getState())).toEqual(params);
  });
});
