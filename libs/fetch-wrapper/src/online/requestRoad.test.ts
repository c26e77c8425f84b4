import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Transport } from '../testSupport/freshTransport';
import { PROBE, startInShell } from '../testSupport/inShell';
import type { OfflineShell } from '../testSupport/offlineShell';
import { json, type ScriptedNetwork } from '../testSupport/scriptedNetwork';
import { bearer } from '../testSupport/tokens';
import { FOREIGN_ANSWER_TEXT } from '../transport/foreignAnswers';

const API = 'http://api.test/api/v14';

let shell: OfflineShell;
let t: Transport;
let net: ScriptedNetwork;

beforeEach(async () => {
  ({ shell, t, net } = await startInShell());
});
afterEach(() => shell.remove());

const queue = () =>
  shell.query("SELECT name FROM sqlite_master WHERE name = 'pending_changes'").length === 0
    ? []
    : shell.query('SELECT * FROM pending_changes ORDER BY createdAt, rowid');
const save = (method: string, path: string, body?: unknown, authorization: string | null = bearer('u1')) =>
  t.nativeFetch(`${API}/${path}`, { method, headers: authorization ? { Authorization: authorization } : {}, body: body as object });

describe('a change the server accepts', () => {
  it('is mirrored into the copy, an add under the id the server gave it, and replay is started', async () => {
    net.on(`${API}/add/annotation`, json({ result: { id: 'srv-1' } }));
    const response = await save('POST', 'add/annotation', { text: 'hello', book: 'b1' });
    expect(await response.json()).toEqual({ result: { id: 'srv-1' } });
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ text: 'hello', book: 'b1', id: 'srv-1' }]);
    expect(net.sent[0]).toMatchObject({ method: 'POST', body: '{"text":"hello","book":"b1"}' });
  });

  it('a cloud update goes over the cloud its URL names, and a delete removes it: no phantom cloud', async () => {
    await t.saveCollection('clouds', [{ id: 'c1', name: '7A', type: 'User', members: ['u1'] }], 'u1');
    net.on(`${API}/update/cloud`, json({ result: {} }));
    await save('PUT', 'update/cloud?cloudId=c1', { name: '7B', members: ['u1', 'u2'] });
    expect(await t.retrieveCollection('clouds', 'u1')).toEqual([{ id: 'c1', name: '7B', type: 'User', members: ['u1', 'u2'] }]);
    net.on(`${API}/delete/cloud`, json({ result: {} }));
    await save('DELETE', 'delete/cloud?cloudId=c1');
    expect(await t.retrieveCollection('clouds', 'u1')).toEqual([]);
  });
});

describe('a change the server refuses', () => {
  it.each([
    [400, { error: 'Profanity filter: please rephrase' }, 'Profanity filter: please rephrase'],
    [404, { error: { message: 'No such note' } }, 'No such note'],
    [500, 'Internal error', 'Internal error'],
  ])('%i rejects with its message and leaves queue and copy alone', async (status, body, message) => {
    net.on(`${API}/add/comment`, typeof body === 'string' ? new Response(body, { status }) : json(body, status));
    await expect(save('POST', 'add/comment', { id: 'k1', text: 'x' })).rejects.toMatchObject({ name: 'HttpError', status, message });
    expect(queue()).toEqual([]);
    expect(await t.retrieveCollection('comments', 'u1')).toEqual([]);
    expect(t.getIsOnline()).toBe(true);
  });
});

describe('a change that cannot reach the server', () => {
  it('is queued, mirrored and answered as accepted, with a temporary id for a new record', async () => {
    net.down();
    const answer = await (await save('POST', 'add/annotation', { text: 'offline note', book: 'b1' })).json();
    expect(answer).toEqual({ queued: true, result: { id: expect.stringMatching(/^temp-\d+-[0-9a-z]{1,9}$/) } });
    const [row] = queue();
    expect(row).toMatchObject({
      userId: 'u1',
      url: `${API}/add/annotation`,
      method: 'POST',
      headers: '{}',
      body: JSON.stringify({ text: 'offline note', book: 'b1', id: answer.result.id }),
      entityType: 'annotation',
      entityId: answer.result.id,
      action: 'add',
      status: 'pending',
      attempts: 0,
      nextAttemptAt: 0,
    });
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ text: 'offline note', book: 'b1', id: answer.result.id }]);
    await vi.waitFor(() => expect(t.getIsOnline()).toBe(false), { timeout: 500 });
  });

  it('keeps a batch body as it was, under no record', async () => {
    net.down();
    const batch = [{ tags: { realm: 'TourState' }, state: { seen: 1 }, date: 'x', version: '3' }];
    const answer = await (await save('PUT', 'update/app_state?currentDateMs=9', batch)).json();
    expect(answer).toEqual({ queued: true, result: { id: null } });
    expect(queue()[0]).toMatchObject({ body: JSON.stringify(batch), entityId: null, entityType: 'app_state', action: 'update' });
  });

  it('queues a delete under the record its URL names, and takes it out of the copy at once', async () => {
    await t.saveCollection('annotations', [{ id: 'n1' }, { id: 'n2' }], 'u1');
    net.down();
    await save('DELETE', 'delete/annotation?id=n1');
    expect(queue()[0]).toMatchObject({ entityId: 'n1', body: null, action: 'delete' });
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ id: 'n2' }]);
  });

  it('queues a change sent without a token under no user', async () => {
    net.down();
    await save('POST', 'add/bookmark', { id: 'm1' }, null);
    expect(queue()[0]).toMatchObject({ userId: null, entityId: 'm1' });
  });

  it('stores the headers it was sent with, never the token', async () => {
    net.down();
    await t.nativeFetch(`${API}/add/tag`, { method: 'POST', headers: { Authorization: bearer('u1'), 'X-Client': 'desktop' }, body: { id: 'g1' } });
    expect(queue()[0]!.headers).toBe('{"X-Client":"desktop"}');
  });

  it('rejects a failure that is not the network\'s, and queues nothing', async () => {
    shell.answer('plugin:http|fetch', () => {
      throw 'url not allowed on the configured scope: ftp://api.test/';
    });
    await expect(save('POST', 'add/annotation', { text: 'x' })).rejects.toBe('url not allowed on the configured scope: ftp://api.test/');
    const controller = new AbortController();
    controller.abort();
    await expect(t.nativeFetch(`${API}/add/annotation`, { method: 'POST', headers: { Authorization: bearer('u1') }, body: {}, signal: controller.signal })).rejects.toMatchObject({ name: 'AbortError' });
    expect(queue()).toEqual([]);
  });

  it('passes the failure of a request that is no change to the caller', async () => {
    net.down();
    await expect(t.nativeFetch(`${API}/user_scope_params`, { headers: { Authorization: bearer('u1') } })).rejects.toMatch('error sending request');
    await expect(t.nativeFetch('http://api.test/api/lmf/v14/add/thing', { method: 'POST', body: {} })).rejects.toMatch('error sending request');
    expect(queue()).toEqual([]);
  });
});

describe('a write answered by something other than the server', () => {
  const portal = () => new Response('<html><body>Sign in to the school Wi-Fi</body></html>', { status: 200, headers: { 'Content-Type': 'text/html' } });

  it('a change is queued as unsent, mirrored into the copy, and sent again once the server answers', async () => {
    net.on(`${API}/add/annotation`, portal());
    const answer = await (await save('POST', 'add/annotation', { id: 'n1', text: 'on the bus', book: 'b1' })).json();
    expect(answer).toEqual({ queued: true, result: { id: 'n1' } });
    expect(queue()).toMatchObject([{ entityId: 'n1', action: 'add', status: 'pending' }]);
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ id: 'n1', text: 'on the bus', book: 'b1' }]);

    // Still behind the sign-in page, replay does not take the page for the server's word.
    t.setAccessTokenProvider(async () => bearer('u1'));
    expect(await t.syncPendingChanges('u1')).toEqual({ attempted: 1, synced: 0, failed: 1 });
    expect(queue()).toMatchObject([{ status: 'pending', attempts: 0, lastError: FOREIGN_ANSWER_TEXT }]);

    net.on(`${API}/add/annotation`, json({ result: { id: 'n1' } }));
    expect(await t.syncPendingChanges('u1')).toEqual({ attempted: 1, synced: 1, failed: 0 });
    expect(net.sent.filter((r) => r.url.endsWith('add/annotation')).map((r) => r.body)).toEqual(Array(3).fill('{"id":"n1","text":"on the bus","book":"b1"}'));
  });

  it.each([
    ['a review of a note', `${API}/annotations/n1/review`, 'POST'],
    ['a change to own content', 'http://api.test/api/lmf/v14/update/book/wc?bookId=b1', 'PUT'],
  ])('%s, which the queue does not cover, rejects with a text saying the server did not answer', async (_case, url, method) => {
    net.on('api.test', portal());
    await expect(t.nativeFetch(url, { method, headers: { Authorization: bearer('u1') }, body: '{}' })).rejects.toThrow(FOREIGN_ANSWER_TEXT);
    expect(queue()).toEqual([]);
  });

  it.each([
    ['an empty answer to a change', 'DELETE', 'delete/bookmark?id=m1', new Response(null, { status: 204 })],
    ['JSON in a text content type', 'POST', 'add/tag', new Response('{"result":{"id":"g1"}}', { status: 200, headers: { 'Content-Type': 'text/plain' } })],
    ['a read of a page', 'GET', 'help/page.html', new Response('<html>', { status: 200, headers: { 'Content-Type': 'text/html' } })],
  ])('%s is the server\'s answer', async (_case, method, path, answer) => {
    net.on(`${API}/${path}`, answer);
    expect((await save(method, path, method === 'POST' ? { id: 'g1' } : undefined)).status).toBe(answer.status);
    expect(queue()).toEqual([]);
  });
});

describe('a 401 on a change', () => {
  it('is sent once more with a fresh token for the same user', async () => {
    net.on(`${API}/add/bookmark`, (request) =>
      request.headers.authorization === bearer('u1', 2) ? json({ result: { id: 'm1' } }) : json({ error: 'expired' }, 401),
    );
    t.setAccessTokenProvider(async () => bearer('u1', 2));
    const response = await save('POST', 'add/bookmark', { id: 'm1' }, bearer('u1', 1));
    expect(response.status).toBe(200);
    expect(net.sent.filter((r) => r.url.includes('add/bookmark')).map((r) => r.headers.authorization)).toEqual([bearer('u1', 1), bearer('u1', 2)]);
    expect(queue()).toEqual([]);
  });

  it.each([
    ['no fresh token', async () => null],
    ['the same token', async () => bearer('u1', 1)],
    ["another user's token", async () => bearer('u2', 2)],
    ['a fresh token refused again', async () => bearer('u1', 2)],
  ])('with %s is queued and the sign-in layer told', async (_case, provider) => {
    const onAuthFailure = vi.fn();
    t.setOnAuthFailure(onAuthFailure);
    t.setAccessTokenProvider(provider);
    net.on(`${API}/add/bookmark`, json({ error: 'expired' }, 401));
    expect(await (await save('POST', 'add/bookmark', { id: 'm1' }, bearer('u1', 1))).json()).toEqual({ queued: true, result: { id: 'm1' } });
    expect(queue()).toHaveLength(1);
    await vi.waitFor(() => expect(onAuthFailure).toHaveBeenCalledOnce());
  });

  it('whose second attempt gets no answer is queued like any unsent change', async () => {
    let calls = 0;
    net.on(`${API}/add/bookmark`, () => (++calls === 1 ? json({ error: 'expired' }, 401) : 'error sending request'));
    t.setAccessTokenProvider(async () => bearer('u1', 2));
    expect((await (await save('POST', 'add/bookmark', { id: 'm1' }, bearer('u1', 1))).json()).queued).toBe(true);
    expect(queue()).toHaveLength(1);
  });

  it('on a request that is no change rejects and tells the sign-in layer', async () => {
    const onAuthFailure = vi.fn();
    t.setOnAuthFailure(onAuthFailure);
    net.on(`${API}/user_scope_params`, json({ error: 'expired' }, 401));
    await expect(t.nativeFetch(`${API}/user_scope_params`, { headers: { Authorization: bearer('u1') } })).rejects.toMatchObject({ status: 401 });
    await vi.waitFor(() => expect(onAuthFailure).toHaveBeenCalledOnce());
  });
});

describe('before a sign-out', () => {
  it('sends what it can and names what would be lost', async () => {
    net.down();
    for (let i = 0; i < 60; i++) await save('PUT', `update/annotation?id=n${i}`, { id: `n${i}`, text: 'offline' });
    t.setAccessTokenProvider(async () => bearer('u1'));
    expect(await t.replayBeforeSignOut()).toHaveLength(60);

    net.on(PROBE, new Response(null, { status: 200 }));
    await t.verifyOnlineStatus();
    net.sent.length = 0;
    net.on(`${API}/update/annotation`, (request) => (request.url.endsWith('n59') ? json({ error: 'busy' }, 503) : json({ result: {} })));
    const unsent = await t.replayBeforeSignOut();
    expect(unsent.map((change) => change.entityId)).toEqual(['n59']);
    const replayed = net.sent.filter((r) => r.url.includes('update/annotation')).map((r) => r.url.split('=')[1]);
    expect(new Set(replayed)).toEqual(new Set(Array.from({ length: 60 }, (_, i) => `n${i}`)));
  });
});
