import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Transport } from '../testSupport/freshTransport';
import { startInShell } from '../testSupport/inShell';
import type { OfflineShell } from '../testSupport/offlineShell';
import { json, type ScriptedNetwork } from '../testSupport/scriptedNetwork';
import { bearer } from '../testSupport/tokens';

const API = 'http://api.test/api/v14';
const GET_ALL = 'http://api.test/api/lmf/v14/get/all';

let shell: OfflineShell;
let t: Transport;
let net: ScriptedNetwork;

beforeEach(async () => {
  ({ shell, t, net } = await startInShell());
});
afterEach(() => shell.remove());

/** The user closes the window: settles when the shell would let it go. */
const closeWindow = () => window.__LMF_SHELL_DOUBLE__!.emit('close-requested', null);

function held() {
  let answer!: (response: Response) => void;
  const reply = new Promise<Response>((done) => (answer = done));
  return { reply, answer };
}

const queue = () =>
  shell.query("SELECT name FROM sqlite_master WHERE name = 'pending_changes'").length === 0
    ? []
    : shell.query('SELECT entityId, status FROM pending_changes ORDER BY createdAt, rowid');
const save = (method: string, path: string, body?: unknown) =>
  t.nativeFetch(`${API}/${path}`, { method, headers: { Authorization: bearer('u1') }, body: body as object });

describe('closing the window while the transport works', () => {
  it('waits for a change on its way until the server answered and the copy holds it', async () => {
    const server = held();
    net.on(`${API}/add/annotation`, () => server.reply);
    const saved = save('POST', 'add/annotation', { id: 'n1', text: 'last words', book: 'b1' });
    let closed = false;
    const close = closeWindow().then(() => (closed = true));
    await new Promise((done) => setTimeout(done, 20));
    expect(closed).toBe(false);

    server.answer(json({ result: { id: 'n1' } }));
    await close;
    expect(shell.query('SELECT id FROM annotations_u1')).toEqual([{ id: 'n1' }]);
    expect((await saved).status).toBe(200);
  });

  it('waits until a change that cannot reach the server is queued', async () => {
    net.down();
    void save('PUT', 'update/bookmark?id=m1', { id: 'm1', page: 4 });
    await closeWindow();
    expect(queue()).toEqual([{ entityId: 'm1', status: 'pending' }]);
  });

  it('waits for the offline copy of a library load saved behind the caller', async () => {
    net.on('/get/all', json({ result: { books: [{ id: 'b1' }, { id: 'b2' }] } }));
    const response = await t.nativeFetch(GET_ALL, {
      method: 'POST',
      headers: { Authorization: bearer('u1') },
      body: JSON.stringify({ bookOpts: { get: true } }),
    });
    expect(response.status).toBe(200);
    await closeWindow();
    expect(shell.query('SELECT id FROM books_u1 ORDER BY id')).toEqual([{ id: 'b1' }, { id: 'b2' }]);
  });

  it('waits for a replay run until what the server took is marked sent', async () => {
    net.down();
    await save('POST', 'add/bookmark', { id: 'm1', page: 1 });
    await save('POST', 'add/bookmark', { id: 'm2', page: 2 });
    net.on(`${API}/add/bookmark`, async () => {
      await new Promise((done) => setTimeout(done, 10));
      return json({ result: {} });
    });
    t.setAccessTokenProvider(async () => bearer('u1'));
    const offline = net.sent.length;
    void t.syncPendingChanges('u1');
    await closeWindow();
    // A change the server took leaves the queue.
    expect(queue()).toEqual([]);
    expect(net.sent.slice(offline).map((r) => r.body)).toEqual(['{"id":"m1","page":1}', '{"id":"m2","page":2}']);
  });

  it('does not wait for a read nobody will see', async () => {
    net.on(`${API}/add/tag`, json({ result: {} }));
    await save('POST', 'add/tag', { id: 'g1', name: 'poetry' });
    net.on(`${API}/user_scope_params`, 'hang');
    let answered = false;
    void t.nativeFetch(`${API}/user_scope_params`, { headers: { Authorization: bearer('u1') } }).finally(() => (answered = true));
    await closeWindow();
    expect(answered).toBe(false);
  });
});
