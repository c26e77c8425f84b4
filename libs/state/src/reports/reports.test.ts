import { describe, expect, it, vi } from 'vitest';
import { authActions } from '../core/authSlice';
import { readerActions } from '../interface/readerSlice';
import { ok, testStore } from '../testing/testStore';
import { reportActions } from './reportActions';

vi.mock('@fingerprintjs/fingerprintjs', () => ({
  load: async () => ({ get: async () => ({ components: { fonts: { value: ['Lato'] }, audio: { error: new Error('x') }, screen: { value: 'x' } } }) }),
  murmurX64Hash128: (text: string, seed: number) => `${seed}:${text}`,
}));

describe('reading statistics', () => {
  it.each([
    [3, 5, [3, 4, 5]],
    [2, 2, [2]],
  ])('sends one record per page from %i to %i', async (pageStart, pageEnd, pages) => {
    const { store, network } = testStore();
    await store.dispatch(authActions.asyncActions.updateAuth({ user: { userId: 'u1', access_token: 'token-1' } }));
    store.dispatch(readerActions.updateReaderData({ bookId: 'b1' }));
    network.on('POST', '/api/v14/add/statistics', ok({}));
    await store.dispatch(reportActions.asyncActions.createReadStat({ pageStart, pageEnd, timeOpened: 0, timeClosed: 5000 }));
    const sent = network.to('/api/v14/add/statistics')[0]!.body as { page: number; bookID: string; userID: string; timeClosed: string }[];
    expect(sent.map((record) => record.page)).toEqual(pages);
    expect(sent[0]).toEqual({ bookID: 'b1', userID: 'u1', page: pageStart, timeOpened: '1970-01-01T00:00:00.000Z', timeClosed: '1970-01-01T00:00:05.000Z' });
  });

  it('sends nothing for a report without pages', async () => {
    const { store, network } = testStore();
    const result = await store.dispatch(reportActions.asyncActions.createReadStat({ timeOpened: 0 } as never));
    expect(result.meta.requestStatus).toBe('rejected');
    expect(network.requests).toEqual([]);
  });
});

describe('user activity', () => {
  it('carries the same device id in a page load and marks a failure', async () => {
    const { store, network } = testStore();
    network.on('POST', '/api/v14/user_activity', ok({}));
    await store.dispatch(reportActions.asyncActions.createUserActivity({ type: 'Login', 'App Name': 'Webapp' }));
    await store.dispatch(reportActions.asyncActions.createUserActivity({ type: 'BookOpen', bookId: 'b1', error: 'gone' }));
    const [login, open] = network.to('/api/v14/user_activity').map((request) => (request.body as Record<string, unknown>[])[0]!);
    expect(login).toMatchObject({ type: 'Login', result: 'Success', data: { 'App Name': 'Webapp' }, osName: expect.any(String) });
    expect(open).toMatchObject({ type: 'BookOpen', result: 'Failure', data: { bookId: 'b1', error: 'gone' } });
    expect(open!.deviceId).toBe(login!.deviceId);
    expect(login!.deviceId).toBe('31:["Lato"],Error: x,x');
  });
});
