#!/usr/bin/env node
// Figures of the application store against the local servers (no build needed):
//   - first load of a large library (5,000 books in 200 clouds, seen by the teacher): from the access
//     token reaching the store to people, clouds and books all in it, over real HTTP (median of the runs);
//   - the delta merge of 1,000 changes (books changed, new and deleted, clouds changed, new notes) into
//     that store: the merging alone, and the whole poll answered by the server with 1,000 changed books.
// The store runs as in the built page (production mode, no development checks) on a DOM of jsdom, its
// sources loaded through Vite as the page build loads them.
//   NODE_ENV=production node bench/store.mjs [--runs 5] [--books 5000] [--clouds 200] [--changes 1000]
import { JSDOM } from 'jsdom';
import { parseArgs } from 'node:util';
import { createServer, createServerModuleRunner } from 'vite';
import { median } from './figures.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '5' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    changes: { type: 'string', default: '1000' },
  },
});
const runs = Number(values.runs);
const counts = { books: Number(values.books), clouds: Number(values.clouds) };
const changes = Number(values.changes);
process.env.NODE_ENV ??= 'production';
const ms = (x) => `${x.toFixed(1)} ms`;

// The page's globals, before anything reads them.
const dom = new JSDOM('<!doctype html><html><body></body></html>', { url: 'http://localhost/' });
for (const key of Object.getOwnPropertyNames(dom.window)) {
  if (!(key in globalThis)) Object.defineProperty(globalThis, key, { value: dom.window[key], configurable: true, writable: true });
}
for (const key of ['window', 'self', 'document', 'navigator', 'location', 'localStorage']) {
  const value = key === 'window' || key === 'self' ? dom.window : dom.window[key];
  Object.defineProperty(globalThis, key, { value, configurable: true, writable: true });
}

const vite = await createServer({ root: new URL('..', import.meta.url).pathname, configFile: false, logLevel: 'error', appType: 'custom', server: { middlewareMode: true, hmr: false, ws: false } });
const runner = createServerModuleRunner(vite.environments.ssr, { hmr: false });
const { startServers, seedLargeLibrary } = await runner.import('/servers/src/index.ts');

const servers = await startServers();
try {
  seedLargeLibrary(servers.db, servers.urls.content, counts);
  window.__LMF_SETTINGS__ = { API_ORIGIN: servers.urls.api };
  const state = await runner.import('/libs/state/src/index.ts');
  const answer = await fetch(`${servers.urls.control}/control/tokens`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'tessa.morgan@riverbend.example' }),
  });
  const token = (await answer.json()).result.accessToken;
  const memory = () => {
    const items = new Map();
    return { getItem: async (k) => items.get(k) ?? null, setItem: async (k, v) => void items.set(k, v), removeItem: async (k) => void items.delete(k) };
  };

  const loadTimes = [];
  let store;
  for (let run = 0; run < runs + 1; run++) {
    ({ store } = state.createAppStore({ storage: memory() }));
    const started = performance.now();
    store.dispatch(state.authActions.setAccessToken(token));
    state.clearLibrary(store.dispatch);
    const failed = await state.refreshLibrary(store.dispatch);
    const took = performance.now() - started;
    if (failed) throw new Error('The first load failed');
    const held = store.getState();
    if (held.BooksState.books.length < counts.books || Object.keys(held.CloudsState.clouds).length < counts.clouds) {
      throw new Error(`The store holds ${held.BooksState.books.length} books in ${Object.keys(held.CloudsState.clouds).length} clouds`);
    }
    if (run > 0) loadTimes.push(took); // the first run warms the server's statements and the page's code up
  }
  const held = store.getState();
  console.log(`first load: ${held.BooksState.books.length} books, ${Object.keys(held.CloudsState.clouds).length} clouds, ${held.UserState.users.length} people`);
  console.log(`  token to store filled: median ${ms(median(loadTimes))} (runs: ${loadTimes.map(ms).join(', ')})`);

  // The merge alone: the store's delta reducers over one answer's worth of changes.
  const books = held.BooksState.books;
  const cloudIds = Object.keys(held.CloudsState.clouds);
  const share = Math.floor(changes / 10);
  const delta = {
    book: [
      ...books.slice(0, share * 4).map((book) => ({ ...book, title: `${book.title} (2nd edition)` })),
      ...Array.from({ length: share * 3 }, (_, i) => ({ ...books[0], id: `new-book-${i}`, title: `New ${i}` })),
      ...books.slice(share * 4, share * 5).map((book) => ({ id: book.id, deleted: true })),
    ],
    cloud: cloudIds.slice(0, share).map((id) => ({ ...held.CloudsState.clouds[id], name: 'Renamed' })),
    annotation: Array.from({ length: changes - share * 9 }, (_, i) => ({ id: `note-${i}`, book: books[i].id, author: 'u', text: 'Note' })),
  };
  const mergeTimes = [];
  for (let run = 0; run < runs + 1; run++) {
    ({ store } = state.createAppStore({ storage: memory(), preloadedState: { BooksState: held.BooksState, CloudsState: held.CloudsState } }));
    const started = performance.now();
    store.dispatch(state.annotationsActions.deltaAnnotations(delta.annotation));
    store.dispatch(state.bookmarksActions.deltaBookmarks([]));
    store.dispatch(state.booksActions.deltaBooks(delta.book));
    store.dispatch(state.cloudsActions.deltaClouds(delta.cloud));
    store.dispatch(state.tagsActions.deltaTags([]));
    store.dispatch(state.commentsActions.deltaComments([]));
    const took = performance.now() - started;
    if (run > 0) mergeTimes.push(took);
  }
  const merged = store.getState();
  console.log(`delta merge of ${changes} changes: ${merged.BooksState.books.length} books, ${merged.AnnotationsState.annotations.length} notes after it`);
  console.log(`  merge: median ${ms(median(mergeTimes))} (runs: ${mergeTimes.map(ms).join(', ')})`);

  // The whole poll: 1,000 books changed on the server since the store's stamp.
  const pollTimes = [];
  for (let run = 0; run < runs; run++) {
    ({ store } = state.createAppStore({ storage: memory(), preloadedState: { BooksState: held.BooksState, CloudsState: held.CloudsState } }));
    store.dispatch(state.authActions.setAccessToken(token));
    const stamp = Date.now() - 1;
    store.dispatch(state.applicationActions.setAllServerMilliSec(stamp));
    servers.db.prepare(`UPDATE books SET updated_ms = ? WHERE id IN (SELECT id FROM books ORDER BY id LIMIT ?)`).run(stamp + 1, changes);
    const started = performance.now();
    const result = await store.dispatch(state.applicationActions.asyncActions.getDeltaAll({}));
    if (result.meta.requestStatus !== 'fulfilled') throw new Error('The delta poll failed');
    pollTimes.push(performance.now() - started);
  }
  console.log(`  whole poll with ${changes} changed books from the server: median ${ms(median(pollTimes))}`);
} finally {
  await servers.stop();
  await vite.close();
}
