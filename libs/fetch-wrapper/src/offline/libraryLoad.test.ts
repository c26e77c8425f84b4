import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Transport } from '../testSupport/freshTransport';
import { startInShell } from '../testSupport/inShell';
import type { OfflineShell } from '../testSupport/offlineShell';
import { json, type ScriptedNetwork } from '../testSupport/scriptedNetwork';
import { bearer } from '../testSupport/tokens';

const API = 'http://api.test';
const GET_ALL = `${API}/api/lmf/v14/get/all`;
const auth = { Authorization: bearer('u1') };

let shell: OfflineShell;
let t: Transport;
let net: ScriptedNetwork;

beforeEach(async () => {
  ({ shell, t, net } = await startInShell());
});
afterEach(() => shell.remove());

function body(wanted: Record<string, object>, extra: Record<string, unknown> = {}) {
  const off = { get: false };
  return {
    upToVersion: '3',
    userOpts: off, bookOpts: off, annotationOpts: off, bookmarkOpts: off, cloudOpts: off, commentOpts: off, tagOpts: off, appStateOpts: off,
    ...wanted,
    ...extra,
  };
}

async function load(request: object) {
  const response = await t.nativeFetch(GET_ALL, { method: 'POST', headers: auth, body: JSON.stringify(request) });
  expect(response.status).toBe(200);
  return (await response.json()) as { result: Record<string, unknown>; offlineCache?: { empty: boolean } };
}

const library = { books: [{ id: 'b1', title: 'Maths' }, { id: 'b2', title: 'Art' }], clouds: [{ id: 'c1', name: '7A' }] };
const wantLibrary = body({ bookOpts: { get: true, order: '-updated' }, cloudOpts: { get: true, order: '-updated' } });

describe('the library load', () => {
  it('passes a good answer through, saves it behind the caller, and answers from the copy when the server fails', async () => {
    net.on('/get/all', json({ result: { ...library, serverMillisec: 42, cloudPermissions: {} } }));
    expect(await load(wantLibrary)).toEqual({ result: { ...library, serverMillisec: 42, cloudPermissions: {} } });
    await t.backgroundSavesSettled();

    for (const failure of [json({ error: 'down' }, 500), 'error sending request for url', json({ result: { error: 'busy' } }), new Response('<html>', { status: 200, headers: { 'Content-Type': 'text/html' } })]) {
      net.on('/get/all', failure);
      expect(await load(wantLibrary)).toEqual({ result: library, offlineCache: { empty: false } });
    }
    // Answers nobody reads are let go, so the HTTP bridge does not keep their exchanges.
    expect(shell.calls.filter((call) => call.command === 'plugin:http|fetch_cancel_body').length).toBeGreaterThanOrEqual(2);
  });

  it('answers an empty copy with every requested collection present and empty true', async () => {
    net.down();
    expect(await load(body({ annotationOpts: { get: true }, commentOpts: { get: true } }))).toEqual({
      result: { annotations: [], comments: [] },
      offlineCache: { empty: true },
    });
  });

  it('leaves out a collection whose copy holds a row that is not JSON, and answers the others', async () => {
    net.on('/get/all', json({ result: library }));
    await load(wantLibrary);
    await t.backgroundSavesSettled();
    const [table] = shell.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'clouds%'") as { name: string }[];
    shell.run(`UPDATE "${table!.name}" SET data = '{"id": "c1", broken'`);
    net.down();
    expect(await load(wantLibrary)).toEqual({ result: { books: library.books }, offlineCache: { empty: false } });
  });

  it('sends one request for two identical loads at the same moment; each caller reads its own body', async () => {
    net.on('/get/all', json({ result: library }));
    const request = { method: 'POST', headers: auth, body: JSON.stringify(wantLibrary) };
    const [a, b] = await Promise.all([t.nativeFetch(GET_ALL, request), t.nativeFetch(GET_ALL, request)]);
    expect(await a.json()).toEqual(await b.json());
    expect(net.sent.filter((r) => r.url === GET_ALL)).toHaveLength(1);
  });

  it('keeps each user to their own copy', async () => {
    net.on('/get/all', json({ result: library }));
    await load(wantLibrary);
    await t.backgroundSavesSettled();
    net.down();
    const other = await t.nativeFetch(GET_ALL, { method: 'POST', headers: { Authorization: bearer('u2') }, body: JSON.stringify(wantLibrary) });
    expect(await other.json()).toEqual({ result: { books: [], clouds: [] }, offlineCache: { empty: true } });
  });

  it('tells the sign-in layer of a 401 once the accounts server answers, and still answers from the copy', async () => {
    const onAuthFailure = vi.fn();
    t.setOnAuthFailure(onAuthFailure);
    net.on('/get/all', json({ error: 'expired' }, 401));
    expect((await load(wantLibrary)).offlineCache).toEqual({ empty: true });
    await vi.waitFor(() => expect(onAuthFailure).toHaveBeenCalledOnce());
  });

  it('goes offline when a failed load is followed by a failed probe, and online again with the next good answer', async () => {
    const seen: boolean[] = [];
    t.subscribeToOnlineState((online) => seen.push(online));
    net.down();
    await load(wantLibrary);
    await vi.waitFor(() => expect(t.getIsOnline()).toBe(false));
    net.on('/get/all', json({ result: library }));
    await load(wantLibrary);
    expect(seen).toEqual([true, false, true]);
  });
});

describe('an answer that is not what it claims', () => {
  it.each([
    ['a member that is not a list', { books: 'oops', clouds: [{ id: 'c2' }] }, library],
    ['a member that is an object', { books: { b1: library.books[0] }, clouds: library.clouds }, library],
    ['no lists at all', { serverMillisec: 9 }, library],
    ['nothing but null and number records', { books: [null, 7], clouds: [null] }, library],
    ['null and number records', { books: [null, 7, { id: 'b3' }, { title: 'no id' }], clouds: [{ id: 'c1', members: 'all' }, { id: 'c2' }] }, { books: [{ id: 'b3' }], clouds: [{ id: 'c2' }] }],
  ])('with %s reaches the caller as it came, and the copy only with sound records', async (_case, result, copy) => {
    net.on('/get/all', json({ result: library }));
    await load(wantLibrary);
    await t.backgroundSavesSettled();
    net.on('/get/all', json({ result }));
    expect(await load(wantLibrary)).toEqual({ result });
    await t.backgroundSavesSettled();
    net.down();
    expect(await load(wantLibrary)).toEqual({ result: copy, offlineCache: { empty: false } });
  });
});

describe('a load of one book\'s notes', () => {
  const note = (id: string, book: string, text = id) => ({ id, book, text });
  const wantNotes = (bookIds: string[]) =>
    body({ annotationOpts: { get: true }, commentOpts: { get: true, order: 'updated' } }, { filterBookIds: bookIds });

  it('updates only that book\'s notes and comments, never the whole tables', async () => {
    net.on('/get/all', json({
      result: {
        annotations: [note('n1', 'b1'), note('n2', 'b1'), note('n3', 'b2')],
        comments: [{ id: 'k1', subjectType: 'Annotation', subjectId: 'n2' }, { id: 'k3', subjectType: 'Annotation', subjectId: 'n3' }],
      },
    }));
    await load(body({ annotationOpts: { get: true }, commentOpts: { get: true } }));
    await t.backgroundSavesSettled();

    // On the server, n2 (and its comment) went, n1 changed and b1 got a new note.
    net.on('/get/all', json({ result: { annotations: [note('n1', 'b1', 'edited'), note('n4', 'b1')], comments: [] } }));
    await load(wantNotes(['b1']));
    await t.backgroundSavesSettled();

    expect(await t.retrieveCollection('annotations', 'u1')).toEqual(
      expect.arrayContaining([note('n1', 'b1', 'edited'), note('n3', 'b2'), note('n4', 'b1')]),
    );
    expect(await t.retrieveCollection('annotations', 'u1')).toHaveLength(3);
    expect(await t.retrieveCollection('comments', 'u1')).toEqual([{ id: 'k3', subjectType: 'Annotation', subjectId: 'n3' }]);
  });
  it('is answered offline with only that book\'s notes, comments, bookmarks and book, as the server answers it', async () => {
    net.on('/get/all', json({
      result: {
        books: [{ id: 'b1' }, { id: 'b2' }],
        annotations: [note('n1', 'b1'), { id: 'n2', bookID: 'b2', text: 'n2' }],
        comments: [{ id: 'k1', subjectType: 'Annotation', subjectId: 'n1' }, { id: 'k2', subjectType: 'Annotation', subjectId: 'n2' }, { id: 'k3', subjectType: 'Book', subjectId: 'b1' }],
        bookmarks: [{ id: 'm1', bookId: 'b1' }, { id: 'm2', bookId: 'b2' }],
        appStates: [{ id: 's1', tags: { realm: 'ViewState', bookId: 'b2' } }],
      },
    }));
    const everything = { bookOpts: { get: true }, annotationOpts: { get: true }, commentOpts: { get: true }, bookmarkOpts: { get: true }, appStateOpts: { get: true } };
    await load(body(everything));
    await t.backgroundSavesSettled();

    net.down();
    const ids = (answer: { result: Record<string, unknown> }) =>
      Object.fromEntries(Object.entries(answer.result).map(([name, list]) => [name, (list as { id: string }[]).map((item) => item.id)]));
    expect(ids(await load(body(everything, { filterBookIds: ['b1'] })))).toEqual({
      books: ['b1'],
      annotations: ['n1'],
      comments: ['k1', 'k3'],
      bookmarks: ['m1'],
      appStates: ['s1'],
    });
    expect(ids(await load(body(everything)))).toEqual({
      books: ['b1', 'b2'],
      annotations: ['n1', 'n2'],
      comments: ['k1', 'k2', 'k3'],
      bookmarks: ['m1', 'm2'],
      appStates: ['s1'],
    });
  });
});

describe('the library offline, as the store asks for it', () => {
  it('comes without notes, in the three loads the library paints from, and a book\'s notes still come for the reader', async () => {
    net.on('/get/all', json({
      result: {
        users: [{ id: 'u1' }], clouds: [{ id: 'c1', books: ['b1'] }], books: [{ id: 'b1' }, { id: 'b2' }],
        annotations: [{ id: 'n1', book: 'b1' }, { id: 'n2', book: 'b2' }],
      },
    }));
    await load(body({ userOpts: { get: true }, cloudOpts: { get: true }, bookOpts: { get: true }, annotationOpts: { get: true } }));
    await t.backgroundSavesSettled();

    net.down();
    const [people, clouds, books] = await Promise.all([
      load(body({ userOpts: { get: true, order: '-updated' } })),
      load(body({ cloudOpts: { get: true, order: '-updated' } })),
      load(body({ bookOpts: { get: true, order: '-updated' } })),
    ]);
    expect([people.result, clouds.result, books.result]).toEqual([
      { users: [{ id: 'u1' }] },
      { clouds: [{ id: 'c1', books: ['b1'] }] },
      { books: [{ id: 'b1' }, { id: 'b2' }] },
    ]);
    expect((await load(body({ annotationOpts: { get: true }, commentOpts: { get: true } }, { filterBookIds: ['b2'] }))).result).toEqual({
      annotations: [{ id: 'n2', book: 'b2' }],
      comments: [],
    });
    // The lists cross the bridge as raw text, once each.
    expect(shell.calls.filter((call) => call.command === 'plugin:sql|select_text').length).toBeGreaterThanOrEqual(4);
  });
});

describe('a good load over changes still waiting in the queue', () => {
  it('keeps what was written offline until replay has sent it', async () => {
    net.on('/get/all', json({ result: { annotations: [{ id: 'n1', text: 'server' }, { id: 'n2', text: 'to delete' }] } }));
    const notes = body({ annotationOpts: { get: true } });
    await load(notes);
    await t.backgroundSavesSettled();

    // Offline: a new note, an edit of n1, the deletion of n2, all queued.
    net.down();
    const send = (method: string, path: string, payload?: object) =>
      t.nativeFetch(`${API}/api/v14/${path}`, { method, headers: auth, body: payload });
    const added = await (await send('POST', 'add/annotation', { text: 'written offline' })).json();
    await send('PUT', 'update/annotation?id=n1', { id: 'n1', text: 'edited offline' });
    await send('DELETE', 'delete/annotation?id=n2');

    // Back online, the library loads before replay has run (the server refuses replay for now).
    net.on('/api/v14/', json({ error: 'busy' }, 503));
    net.on('/get/all', json({ result: { annotations: [{ id: 'n1', text: 'server' }, { id: 'n2', text: 'to delete' }] } }));
    await load(notes);
    await t.backgroundSavesSettled();

    const cached = await t.retrieveCollection('annotations', 'u1');
    expect(cached).toEqual(
      expect.arrayContaining([{ id: 'n1', text: 'edited offline' }, { id: added.result.id, text: 'written offline' }]),
    );
    expect(cached).toHaveLength(2);
  });

  it('keeps app states written offline, found by realm and book', async () => {
    const tags = { webComponent: 'Reader', realm: 'ViewState', bookId: 'b1' };
    net.on('/get/all', json({ result: { appStates: [{ id: 's1', tags, state: { page: 1 } }] } }));
    const states = body({ appStateOpts: { get: true } });
    await load(states);
    await t.backgroundSavesSettled();

    net.down();
    await t.nativeFetch(`${API}/api/v14/update/app_state?currentDateMs=5`, { method: 'PUT', headers: auth, body: [{ tags, state: { page: 7 }, date: 5 }] });
    net.on('/api/v14/', json({ error: 'busy' }, 503));
    net.on('/get/all', json({ result: { appStates: [{ id: 's1', tags, state: { page: 1 } }] } }));
    await load(states);
    await t.backgroundSavesSettled();
    expect(await t.retrieveCollection('appStates', 'u1')).toEqual([{ id: 's1', tags, state: { page: 7 }, date: 5 }]);
  });
});
