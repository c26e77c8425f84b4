import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { freshTransport, type Transport } from '../testSupport/freshTransport';
import { installOfflineShell, type OfflineShell } from '../testSupport/offlineShell';
import { json } from '../testSupport/scriptedNetwork';
import { bearer } from '../testSupport/tokens';
import { replayBackoffMs } from './backoff';
import { FOREIGN_ANSWER_TEXT } from '../transport/foreignAnswers';
import { NOT_SENT_TEXT } from './replay';

const API = 'http://api.test/api/v14';

let shell: OfflineShell;
let t: Transport;
let now: number;
let sent: { url: string; method: string; body: string | null; authorization: string }[];

beforeEach(async () => {
  shell = installOfflineShell();
  t = await freshTransport();
  now = 1_000_000;
  t.setReplayClock(() => now);
  sent = [];
});
afterEach(() => shell.remove());

type Reply = Response | string;
/** A server that answers each request with the first reply whose URL part matches; a text is no answer. */
function server(replies: [string, Reply | ((n: number) => Reply)][]) {
  const counts = new Map<string, number>();
  return async (url: string, init: RequestInit): Promise<Response> => {
    const headers = init.headers as Record<string, string>;
    sent.push({ url, method: init.method!, body: (init.body as string | undefined) ?? null, authorization: headers.Authorization! });
    const found = replies.find(([part]) => url.includes(part));
    if (!found) return json({ result: {} });
    const n = (counts.get(found[0]) ?? 0) + 1;
    counts.set(found[0], n);
    const reply = typeof found[1] === 'function' ? found[1](n) : found[1];
    if (typeof reply === 'string') throw reply;
    return reply;
  };
}

const asUser = (user: string, version = 1) => async () => ({ authorization: bearer(user, version), userId: user });

async function change(path: string, options: { method?: string; body?: unknown; entityId?: string | null; user?: string | null; action?: 'add' | 'update' | 'delete'; type?: string } = {}) {
  const action = options.action ?? (path.split('/')[0] as 'add' | 'update' | 'delete');
  now += 1;
  return t.enqueuePendingChange(
    options.user === undefined ? 'u1' : options.user,
    `${API}/${path}`,
    options.method ?? (action === 'add' ? 'POST' : action === 'update' ? 'PUT' : 'DELETE'),
    { 'Content-Type': 'application/json' },
    options.body === undefined ? null : JSON.stringify(options.body),
    options.type ?? path.split('/')[1]!.split('?')[0]!,
    options.entityId === undefined ? null : options.entityId,
    action,
  );
}

const rows = async () => t.listPendingChanges();
const statusOf = async (id: string) => (await rows()).find((row) => row.id === id);

describe('the answer to one change decides its row and the run', () => {
  it.each([
    ['200', json({ result: {} }), { attempted: 2, synced: 2, failed: 0 }, undefined, 'goes on'],
    ['400', json({ error: 'bad' }, 400), { attempted: 2, synced: 1, failed: 1 }, { status: 'failed', attempts: 1, lastError: 'HTTP 400: bad' }, 'goes on'],
    ['401 after the retry', json({}, 401), { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: 'HTTP 401' }, 'ends'],
    ['408', json({}, 408), { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: 'HTTP 408' }, 'ends'],
    ['429', json({}, 429), { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: 'HTTP 429' }, 'ends'],
    ['500', json({}, 500), { attempted: 2, synced: 1, failed: 1 }, { status: 'pending', attempts: 1, lastError: 'HTTP 500', nextAttemptAt: 1_000_003 + 30_000 }, 'goes on'],
    ['503', json({}, 503), { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: 'HTTP 503' }, 'ends'],
    ['a dropped connection', 'error sending request for url', { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: 'error sending request for url' }, 'ends'],
    ['a Wi-Fi sign-in page with 200', new Response('<html>Sign in</html>', { status: 200 }), { attempted: 1, synced: 0, failed: 1 }, { status: 'pending', attempts: 0, lastError: FOREIGN_ANSWER_TEXT }, 'ends'],
    ['204 without a body', new Response(null, { status: 204 }), { attempted: 2, synced: 2, failed: 0 }, undefined, 'goes on'],
  ])('%s', async (_case, reply, counts, row, run) => {
    const first = await change('update/annotation?id=n1', { body: { id: 'n1', text: 'a' }, entityId: 'n1' });
    await change('update/annotation?id=n2', { body: { id: 'n2', text: 'b' }, entityId: 'n2' });
    now += 1;
    expect(await t.processPendingChanges({ send: server([['id=n1', reply]]), login: asUser('u1') })).toEqual(counts);
    const stored = await statusOf(first.id);
    if (row === undefined) expect(stored).toBeUndefined();
    else expect(stored).toMatchObject(row);
    expect(sent.map((r) => r.url.split('?')[1])).toEqual(run === 'ends' ? ['id=n1'] : ['id=n1', 'id=n2']);
    expect(sent.every((r) => r.authorization === bearer('u1'))).toBe(true);
  });

  it('waits 30 s after the first server failure, doubling to 30 min, never dropping the change', () => {
    expect([0, 1, 2, 3, 4, 5, 6, 7, 8, 50].map(replayBackoffMs)).toEqual([
      30_000, 30_000, 60_000, 120_000, 240_000, 480_000, 960_000, 1_800_000, 1_800_000, 1_800_000,
    ]);
  });

  it('holds a change that is backing off until its time, then sends it', async () => {
    const c = await change('update/cloud?cloudId=c1', { body: { name: 'x' }, entityId: 'c1' });
    await t.processPendingChanges({ send: server([['cloud', json({}, 500)]]), login: asUser('u1') });
    now += 29_999;
    expect(await t.processPendingChanges({ send: server([]), login: asUser('u1') })).toEqual({ attempted: 0, synced: 0, failed: 0 });
    now += 1;
    expect(await t.processPendingChanges({ send: server([]), login: asUser('u1') })).toEqual({ attempted: 1, synced: 1, failed: 0 });
    expect(await statusOf(c.id)).toBeUndefined();
  });
});

describe('records created offline', () => {
  async function offlineNoteWithEditAndComment() {
    const add = await change('add/annotation', { body: { id: 'temp-1-aaa', text: 'note' }, entityId: 'temp-1-aaa' });
    const edit = await change('update/annotation?id=temp-1-aaa', { body: { id: 'temp-1-aaa', text: 'edited' }, entityId: 'temp-1-aaa' });
    const comment = await change('add/comment', { body: { id: 'temp-2-bbb', subjectId: 'temp-1-aaa', text: 'hi' }, entityId: 'temp-2-bbb' });
    const reply = await change('add/comment', { body: { id: 'temp-3-ccc', subjectId: 'temp-2-bbb' }, entityId: 'temp-3-ccc' });
    return { add, edit, comment, reply };
  }

  it('get their server id in every later change and in the offline copy', async () => {
    await t.upsertItem('annotations', { id: 'temp-1-aaa', text: 'note' }, 'u1');
    await offlineNoteWithEditAndComment();
    const counts = await t.processPendingChanges({
      send: server([['add/annotation', json({ result: { id: 'srv/1' } })], ['add/comment', (n) => json({ result: { id: `k${n}` } })]]),
      login: asUser('u1'),
    });
    expect(counts).toEqual({ attempted: 4, synced: 4, failed: 0 });
    expect(sent.map((r) => [r.url.replace(API, ''), r.body])).toEqual([
      ['/add/annotation', '{"id":"temp-1-aaa","text":"note"}'],
      ['/update/annotation?id=srv%2F1', '{"id":"srv/1","text":"edited"}'],
      ['/add/comment', '{"id":"temp-2-bbb","subjectId":"srv/1","text":"hi"}'],
      ['/add/comment', '{"id":"temp-3-ccc","subjectId":"k1"}'],
    ]);
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ id: 'srv/1', text: 'note' }]);
    expect(await rows()).toEqual([]);
  });

  it.each([0, 1, 2])(
    'whose creation the server accepted just before the page closed, %i database calls later, leave later changes sendable',
    async (callsBeforeClose) => {
      const { add } = await offlineNoteWithEditAndComment();
      const realInvoke = window.__LMF_SHELL__!.invoke;
      let closed!: () => void;
      const pageClosed = new Promise<void>((resolve) => (closed = resolve));
      const accepted = async (url: string, init: RequestInit) => {
        const response = await server([['add/annotation', json({ result: { id: 'srv-1' } })]])(url, init);
        let made = 0;
        window.__LMF_SHELL__!.invoke = (command, args) => {
          if (made++ < callsBeforeClose) return realInvoke(command, args);
          closed();
          return new Promise(() => {});
        };
        return response;
      };
      await Promise.race([pageClosed, t.processPendingChanges({ send: accepted, login: asUser('u1'), limit: 1 })]);
      const stored = shell.query('SELECT id, url, entityId FROM pending_changes ORDER BY createdAt') as { id: string; url: string; entityId: string }[];
      const edit = stored.find((row) => row.url.includes('update/annotation'))!;
      // Either nothing was written (the creation is sent again) or all of it: never the creation gone
      // while its edit still names the temporary id.
      if (stored.some((row) => row.id === add.id)) expect(edit.entityId).toBe('temp-1-aaa');
      else expect([edit.entityId, edit.url]).toEqual(['srv-1', `${API}/update/annotation?id=srv-1`]);
    },
  );

  it('are never sent after their creation was refused, and neither is anything built on them', async () => {
    const { add, edit, comment, reply } = await offlineNoteWithEditAndComment();
    const other = await change('update/annotation?id=n9', { body: { id: 'n9' }, entityId: 'n9' });
    expect(await t.processPendingChanges({ send: server([['add/annotation', json({ error: 'no' }, 400)]]), login: asUser('u1') })).toEqual({
      attempted: 2,
      synced: 1,
      failed: 4,
    });
    expect(sent.map((r) => r.url.replace(API, ''))).toEqual(['/add/annotation', '/update/annotation?id=n9']);
    for (const id of [edit.id, comment.id, reply.id]) {
      expect(await statusOf(id)).toMatchObject({ status: 'failed', lastError: NOT_SENT_TEXT, attempts: 0 });
    }
    expect(await statusOf(add.id)).toMatchObject({ status: 'failed', attempts: 1 });
    expect(await statusOf(other.id)).toBeUndefined();
  });

  it('hold later edits of the same record while the creation backs off; other records go on', async () => {
    const { edit } = await offlineNoteWithEditAndComment();
    await change('update/annotation?id=n9', { body: { id: 'n9' }, entityId: 'n9' });
    await t.processPendingChanges({ send: server([['add/annotation', json({}, 500)]]), login: asUser('u1') });
    expect(sent.map((r) => r.url.replace(API, ''))).toEqual(['/add/annotation', '/update/annotation?id=n9']);
    expect(await statusOf(edit.id)).toMatchObject({ status: 'pending', attempts: 0, lastError: null });
  });
});

describe('a batch change without a record', () => {
  const batch = () => change('update/app_state?currentDateMs=1', { body: [{ tags: { realm: 'TourState' } }], type: 'app_state' });

  it('answered 503 ends the run', async () => {
    await batch();
    await change('update/annotation?id=n1', { body: { id: 'n1' }, entityId: 'n1' });
    expect(await t.processPendingChanges({ send: server([['app_state', json({}, 503)]]), login: asUser('u1') })).toMatchObject({ attempted: 1 });
  });

  it("answered 500 holds every later change of its user, but not another user's", async () => {
    await batch();
    await change('update/annotation?id=n1', { body: { id: 'n1' }, entityId: 'n1' });
    await change('update/annotation?id=n2', { body: { id: 'n2' }, entityId: 'n2', user: 'u2' });
    let login = 0;
    const counts = await t.processPendingChanges({
      send: server([['app_state', json({}, 500)]]),
      // The login changes to u2 before the third change: u1's hold does not reach u2.
      login: async () => (++login <= 1 ? { authorization: bearer('u1'), userId: 'u1' } : { authorization: bearer('u2'), userId: 'u2' }),
    });
    expect(counts).toEqual({ attempted: 2, synced: 1, failed: 1 });
    expect(sent.map((r) => r.url.replace(API, ''))).toEqual(['/update/app_state?currentDateMs=1', '/update/annotation?id=n2']);
  });
});

describe('logins', () => {
  it("never sends a change under another user's login, nor one queued without a user", async () => {
    const mine = await change('add/bookmark', { body: { id: 'm1' }, entityId: 'm1', user: 'uA' });
    const nobodys = await change('add/bookmark', { body: { id: 'm2' }, entityId: 'm2', user: null });
    expect(await t.processPendingChanges({ send: server([]), login: asUser('uB') })).toEqual({ attempted: 0, synced: 0, failed: 0 });
    expect(sent).toEqual([]);
    expect(await statusOf(mine.id)).toMatchObject({ status: 'pending', attempts: 0, lastError: null });
    expect(await statusOf(nobodys.id)).toMatchObject({ status: 'pending' });
  });

  it('ends the run without a login, touching nothing', async () => {
    const c = await change('add/bookmark', { body: { id: 'm1' }, entityId: 'm1' });
    expect(await t.processPendingChanges({ send: server([]), login: async () => null })).toEqual({ attempted: 0, synced: 0, failed: 0 });
    expect(await t.processPendingChanges({ send: server([]), login: () => Promise.reject(new Error('x')) })).toMatchObject({ attempted: 0 });
    expect(await statusOf(c.id)).toMatchObject({ status: 'pending', lastError: null });
  });

  it('retries a 401 once with a fresh token when the token expires during the run, and goes on', async () => {
    await change('add/bookmark', { body: { id: 'm1' }, entityId: 'm1' });
    await change('add/bookmark', { body: { id: 'm2' }, entityId: 'm2' });
    let version = 1;
    const send = server([['add/bookmark', (n) => (n === 1 ? json({ result: {} }) : n === 2 ? json({}, 401) : json({ result: {} }))]]);
    const counts = await t.processPendingChanges({
      send: async (url, init) => {
        const response = await send(url, init);
        if (response.status === 401) version = 2;
        return response;
      },
      login: async () => ({ authorization: bearer('u1', version), userId: 'u1' }),
    });
    expect(counts).toEqual({ attempted: 2, synced: 2, failed: 0 });
    expect(sent.map((r) => r.authorization)).toEqual([bearer('u1', 1), bearer('u1', 1), bearer('u1', 2)]);
  });
});

describe('runs', () => {
  it('send at most 50 changes each: 120 go out as 50, 50 and 20, oldest first', async () => {
    for (let i = 0; i < 120; i++) await change(`update/annotation?id=n${i}`, { body: { id: `n${i}` }, entityId: `n${i}` });
    const counts = [];
    for (let run = 0; run < 3; run++) counts.push((await t.processPendingChanges({ send: server([]), login: asUser('u1') })).attempted);
    expect(counts).toEqual([50, 50, 20]);
    expect(sent.map((r) => r.url.split('=')[1])).toEqual(Array.from({ length: 120 }, (_, i) => `n${i}`));
  });

  it('are one at a time: a call during a run returns zeros at once', async () => {
    await change('add/bookmark', { body: { id: 'm1' }, entityId: 'm1' });
    let release!: () => void;
    const slow = t.processPendingChanges({
      send: () => new Promise((resolve) => (release = () => resolve(json({ result: {} })))),
      login: asUser('u1'),
    });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(await t.processPendingChanges({ send: server([]), login: asUser('u1') })).toEqual({ attempted: 0, synced: 0, failed: 0 });
    release();
    expect(await slow).toEqual({ attempted: 1, synced: 1, failed: 0 });
  });

  it('queue the same change twice as one row, which moves to the end', async () => {
    const first = await change('update/annotation?id=n1', { body: { id: 'n1' }, entityId: 'n1' });
    await change('update/annotation?id=n2', { body: { id: 'n2' }, entityId: 'n2' });
    const again = await change('update/annotation?id=n1', { body: { id: 'n1' }, entityId: 'n1' });
    expect(again.id).toBe(first.id);
    expect((await rows()).map((row) => row.entityId)).toEqual(['n2', 'n1']);
  });
});

describe('the queue across versions and restarts', () => {
  it('reads rows an older version queued, before the backoff column existed, as sendable', async () => {
    shell.run(`CREATE TABLE pending_changes (id TEXT PRIMARY KEY, userId TEXT, url TEXT NOT NULL, method TEXT NOT NULL,
      headers TEXT, body TEXT, entityType TEXT, entityId TEXT, action TEXT NOT NULL, status TEXT NOT NULL,
      createdAt INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, lastError TEXT)`);
    shell.run(`INSERT INTO pending_changes VALUES ('old', 'u1', '${API}/add/tag', 'POST', NULL, '{"id":"g1"}', 'tag', 'g1', 'add', 'pending', 5, 0, NULL)`);
    expect(await t.processPendingChanges({ send: server([]), login: asUser('u1') })).toEqual({ attempted: 1, synced: 1, failed: 0 });
    expect(sent[0]).toMatchObject({ url: `${API}/add/tag`, body: '{"id":"g1"}' });
  });

  it('keeps changes made offline through a restart of the page, and tells of a refused one once', async () => {
    await change('add/comment', { body: { id: 'k1', text: 'rude' }, entityId: 'k1' });
    await change('add/comment', { body: { id: 'k2', text: 'kind' }, entityId: 'k2' });

    // The page starts again on the same database.
    t = await freshTransport();
    const told: unknown[][] = [];
    t.subscribeToRefusedChanges((changes) => told.push(changes.map((c) => [c.entityType, c.action, c.entityId, c.error])));
    await t.processPendingChanges({ send: server([['add/comment', (n) => (n === 1 ? json({ error: 'Language' }, 400) : json({ result: {} }))]]), login: asUser('u1') });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(told).toEqual([[['comment', 'add', 'k1', 'HTTP 400: Language']]]);

    // Told once, also after the next start.
    t = await freshTransport();
    t.subscribeToRefusedChanges((changes) => told.push(changes));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(told).toHaveLength(1);
    expect((await rows()).map((row) => [row.entityId, row.status])).toEqual([['k1', 'failed']]);
  });
});
