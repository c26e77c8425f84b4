import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/transportInShell';

const TEACHER = 'tessa.morgan@riverbend.example';
const off = { get: false };
const libraryBody = (wanted: Record<string, object>) => ({
  upToVersion: '3',
  userOpts: off, bookOpts: off, annotationOpts: off, bookmarkOpts: off, cloudOpts: off, commentOpts: off, tagOpts: off, appStateOpts: off,
  ...wanted,
});
const notesBody = libraryBody({ annotationOpts: { get: true }, commentOpts: { get: true } });
const booksBody = libraryBody({ bookOpts: { get: true, order: '-updated' } });
const notesAndBookmarksBody = libraryBody({ annotationOpts: { get: true }, commentOpts: { get: true }, bookmarkOpts: { get: true } });

test('changes written offline reach the server in order once it answers again, through a restart', async ({ shell }) => {
  const { servers } = shell;
  const token = await servers.tokenFor(TEACHER);
  const api = servers.url('api');
  await servers.script({ service: 'api', path: '/api/lmf/v14/get/all', body: { result: { annotations: [{ id: 'n1', book: 'b1', text: 'first' }, { id: 'n2', book: 'b1', text: 'second' }], comments: [], serverMillisec: 1 } } });

  let page = await shell.open();
  const signIn = () => page.evaluate((token) => window.lmfTransport.setAccessTokenProvider(async () => token), token);
  const loadNotes = () =>
    page.evaluate(
      async ({ api, token, body }) => {
        const t = window.lmfTransport;
        const response = await t.nativeFetch(`${api}/api/lmf/v14/get/all`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
        await t.backgroundSavesSettled();
        return response.json();
      },
      { api, token, body: notesBody },
    );
  await signIn();
  expect((await loadNotes()).result.annotations).toHaveLength(2);

  // The network goes: the API and the accounts server stop answering in the middle of editing.
  await servers.stopService('api');
  await servers.stopService('accounts');
  const answers = await page.evaluate(
    async ({ api, token }) => {
      const t = window.lmfTransport;
      const send = async (method: string, path: string, body?: unknown) =>
        (await t.nativeFetch(`${api}/api/v14/${path}`, { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: body as object })).json();
      const added = await send('POST', 'add/annotation', { book: 'b1', text: 'written on the train' });
      const id = added.result.id as string;
      return [
        added,
        await send('PUT', `update/annotation?id=${encodeURIComponent(id)}`, { id, book: 'b1', text: 'written on the train, and edited' }),
        await send('POST', 'add/comment', { id: 'k1', subjectType: 'Annotation', subjectId: id, text: 'see page 4' }),
        await send('DELETE', 'delete/annotation?id=n2'),
        await send('PUT', 'update/annotation?id=n1', { id: 'n1', book: 'b1', text: 'first, corrected' }),
      ];
    },
    { api, token },
  );
  expect(answers.every((answer) => answer.queued === true)).toBe(true);
  const temporary = answers[0].result.id as string;
  expect(temporary).toMatch(/^temp-/);
  await expect.poll(() => page.evaluate(() => window.lmfTransport.getIsOnline())).toBe(false);

  // The library opens offline from the copy, with what was written offline.
  const offline = await loadNotes();
  expect(offline.offlineCache).toEqual({ empty: false });
  expect(offline.result.annotations.map((note: { id: string; text: string }) => [note.id, note.text]).sort()).toEqual(
    [['n1', 'first, corrected'], [temporary, 'written on the train, and edited']].sort(),
  );

  // The program is closed and started again, still offline: the queue is on disk.
  await page.close();
  page = await shell.open();
  await signIn();
  expect(await page.evaluate(() => window.lmfTransport.listPendingChanges().then((rows) => rows.length))).toBe(5);

  // The server answers again; the next good load starts the replay.
  await servers.startService('api');
  await servers.startService('accounts');
  await servers.script({ service: 'api', path: '/api/v14/*', body: { result: {} } });
  await servers.script({ service: 'api', path: '/api/v14/add/annotation', body: { result: { id: 'srv-100' } } });
  const since = (await servers.requests({ service: 'api' })).length;
  await loadNotes();
  await expect.poll(() => page.evaluate(() => window.lmfTransport.listPendingChanges().then((rows) => rows.length))).toBe(0);

  const received = (await servers.requests({ service: 'api', path: '/api/v14/*' })).slice(-5);
  expect((await servers.requests({ service: 'api' })).length).toBeGreaterThan(since);
  expect(received.map((r) => [r.method, r.path, r.query])).toEqual([
    ['POST', '/api/v14/add/annotation', {}],
    ['PUT', '/api/v14/update/annotation', { id: 'srv-100' }],
    ['POST', '/api/v14/add/comment', {}],
    ['DELETE', '/api/v14/delete/annotation', { id: 'n2' }],
    ['PUT', '/api/v14/update/annotation', { id: 'n1' }],
  ]);
  expect(JSON.parse(received[0]!.body!)).toEqual({ book: 'b1', text: 'written on the train', id: temporary });
  expect(JSON.parse(received[1]!.body!)).toEqual({ id: 'srv-100', book: 'b1', text: 'written on the train, and edited' });
  expect(JSON.parse(received[2]!.body!)).toMatchObject({ subjectId: 'srv-100', text: 'see page 4' });
  expect(received.every((r) => r.headers.authorization === 'Bearer [redacted]')).toBe(true);
  expect(await page.evaluate(() => window.lmfTransport.getIsOnline())).toBe(true);
});

test('a note, a comment on it and a bookmark made offline take the ids the API gives them, in later changes and in the copy', async ({ shell }) => {
  const { servers } = shell;
  const token = await servers.tokenFor(TEACHER);
  const api = servers.url('api');
  const book = demoId('book:valley-stories');
  type Records = { annotations: { id: string; text: string }[]; comments: { id: string; subjectId: string }[]; bookmarks: { id: string; text: string }[] };
  // The server leaves out the member of a collection the user has nothing in.
  const listed = (result: Partial<Records>): Records => ({ annotations: result.annotations ?? [], comments: result.comments ?? [], bookmarks: result.bookmarks ?? [] });
  const page = await shell.open();
  await page.evaluate((token) => window.lmfTransport.setAccessTokenProvider(async () => token), token);
  const load = () =>
    page.evaluate(
      async ({ api, token, body }) => {
        const t = window.lmfTransport;
        const response = await t.nativeFetch(`${api}/api/lmf/v14/get/all`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
        await t.backgroundSavesSettled();
        return response.json() as Promise<{ result: Partial<Records>; offlineCache?: unknown }>;
      },
      { api, token, body: notesAndBookmarksBody },
    );
  const before = listed((await load()).result);

  await servers.stopService('api');
  const temporary = await page.evaluate(
    async ({ api, token, book }) => {
      const t = window.lmfTransport;
      const send = async (method: string, path: string, body: unknown) =>
        (await t.nativeFetch(`${api}/api/v14/${path}`, { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: body as object })).json();
      const note = (await send('POST', 'add/annotation', { book, text: 'made offline', location: { pageNumber: 2 } })).result.id as string;
      await send('PUT', `update/annotation?id=${encodeURIComponent(note)}`, { id: note, book, text: 'made offline, then edited', location: { pageNumber: 2 } });
      const comment = (await send('POST', 'add/comment', { subjectType: 'Annotation', subjectId: note, text: 'about the offline note' })).result.id as string;
      const bookmark = (await send('POST', 'add/bookmark', { bookId: book, location: '4', text: 'offline place' })).result.id as string;
      return { note, comment, bookmark };
    },
    { api, token, book },
  );
  expect(Object.values(temporary).every((id) => id.startsWith('temp-'))).toBe(true);

  // Back online, the next good load sends the queue; nothing was scripted, the stand-in answers itself.
  await servers.startService('api');
  await load();
  await expect.poll(() => page.evaluate(() => window.lmfTransport.listPendingChanges(undefined, 'pending').then((rows) => rows.length))).toBe(0);
  expect(await page.evaluate(() => window.lmfTransport.listPendingChanges(undefined, 'failed'))).toEqual([]);

  // The copy holds the records under the ids the server gave them, before any further load could
  // bring them from the server: offline again, it answers from the copy.
  await servers.stopService('api');
  const copy = await load();
  expect(copy.offlineCache).toEqual({ empty: false });
  const copiedRecords = listed(copy.result);
  const copied = [...copiedRecords.annotations, ...copiedRecords.comments, ...copiedRecords.bookmarks].map((record) => record.id);
  expect(copied.filter((id) => id.startsWith('temp-'))).toEqual([]);

  await servers.startService('api');
  const answer = await fetch(`${api}/api/lmf/v14/get/all`, { method: 'POST', headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' }, body: JSON.stringify(notesAndBookmarksBody) });
  const onServer = listed(((await answer.json()) as { result: Partial<Records> }).result);
  const added = <T extends { id: string }>(now: T[], earlier: T[]) => now.filter((record) => !earlier.some((old) => old.id === record.id));
  const [note, ...moreNotes] = added(onServer.annotations, before.annotations);
  const [comment] = added(onServer.comments, before.comments);
  const [bookmark] = added(onServer.bookmarks, before.bookmarks);
  expect(moreNotes).toEqual([]);
  expect(note).toMatchObject({ id: expect.stringMatching(/^[0-9a-f]{24}$/), text: 'made offline, then edited' });
  expect(comment).toMatchObject({ id: expect.stringMatching(/^[0-9a-f]{24}$/), subjectId: note!.id });
  expect(bookmark).toMatchObject({ id: expect.stringMatching(/^[0-9a-f]{24}$/), text: 'offline place' });
  expect(copied).toEqual(expect.arrayContaining([note!.id, comment!.id, bookmark!.id]));
});

for (const writesBeforeClose of [0, 1, 2]) {
  test(`a page closed after ${writesBeforeClose} writes of a library save leaves the previous copy or the whole new one`, async ({ shell }) => {
    const { servers } = shell;
    const token = await servers.tokenFor(TEACHER);
    const api = servers.url('api');
    const books = (n: number, edition: string) => Array.from({ length: n }, (_, i) => ({ id: `b${i}`, title: `Book ${i}, ${edition}` }));
    const load = (page: Page) =>
      page.evaluate(
        async ({ api, token, body }) => {
          const t = window.lmfTransport;
          const response = await t.nativeFetch(`${api}/api/lmf/v14/get/all`, { method: 'POST', headers: { Authorization: `Bearer ${token}` }, body });
          const answer = await response.json();
          await t.backgroundSavesSettled();
          return answer;
        },
        { api, token, body: booksBody },
      );

    await servers.script({ service: 'api', method: 'POST', path: '/api/lmf/v14/get/all', body: { result: { books: books(3, 'old') } }, times: 1 });
    let page = await shell.open();
    expect((await load(page)).result.books).toHaveLength(3);

    // The next answer is large, and the page dies while saving it: the writes after the first few
    // never reach the database.
    await servers.script({ service: 'api', method: 'POST', path: '/api/lmf/v14/get/all', body: { result: { books: books(2000, 'new') } }, times: 1 });
    let writes = 0;
    let died!: () => void;
    const dead = new Promise<void>((resolve) => (died = resolve));
    await page.route(`${servers.url('sql')}/**/execute`, async (route) => {
      if (writes++ < writesBeforeClose) return route.continue();
      await route.abort('connectionclosed');
      died();
    });
    const saved = load(page).catch(() => undefined);
    await Promise.race([dead, saved]);
    await page.close();

    page = await shell.open();
    await servers.stopService('api');
    const offline = await load(page);
    expect([books(3, 'old'), books(2000, 'new')]).toContainEqual(offline.result.books);
  });
}
