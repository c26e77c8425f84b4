// The request transport in the real shell: the offline copy and the change queue on the real SQL
// bridge (the system's SQLite, the bridge's authorizer), kept across a restart; requests through the
// real HTTP bridge, changes queued while the API is down and replayed in order after a restart; the
// proxy road's records through the real app_fetch.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { transportBundle } from '../support/transportBundle.mjs';
import { freshHome, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

/** Starts the shell and puts the transport into its page as `window.lmfTransport`. */
async function shellWithTransport(home) {
  const shell = await startShell({ home });
  await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);
  return shell;
}

function ok(answer) {
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

describe('the transport in the real shell', () => {
  const home = freshHome();
  let servers;
  let shell;

  before(async () => {
    [servers, shell] = await Promise.all([startLocalServers(), shellWithTransport(home)]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  it('saves and reads the offline copy through the SQL bridge, and a filtered save keeps the other books', async () => {
    const answer = ok(
      await shell.inPage(async () => {
        const t = window.lmfTransport;
        const note = (id, book) => ({ id, book, text: `note ${id}` });
        await t.saveCollection('annotations', [note('n1', 'b1'), note('n2', 'b1'), note('n3', 'b2')], 'user-1');
        await t.saveCollection('annotations', [note('n4', 'b1')], 'user-1', { bookIds: ['b1'] });
        await t.saveCollection('books', Array.from({ length: 450 }, (_, i) => ({ id: `b${i}` })), 'user-1');
        await t.enqueuePendingChange('user-1', 'http://api.test/api/v14/add/bookmark', 'POST', {}, '{"id":"m1"}', 'bookmark', 'm1', 'add');
        const offline = await t.reconstructResponse({ annotationOpts: { get: true }, bookOpts: { get: true }, tagOpts: { get: false } }, 'user-1');
        const [{ journal_mode: journal }] = await window.__LMF_SHELL__.invoke('plugin:sql|select', { db: 'sqlite:lumenleaf.sqlite', query: 'PRAGMA journal_mode' });
        return {
          journal,
          notes: offline.result.annotations.map((n) => n.id).sort(),
          books: offline.result.books.length,
          empty: offline.offlineCache.empty,
        };
      }),
    );
    assert.deepEqual(answer, { journal: 'wal', notes: ['n3', 'n4'], books: 450, empty: false });
    assert.ok(existsSync(join(APP_DATA(home), 'lumenleaf.sqlite')));
  });

  it('keeps the copy and the queue through a restart, and sign-out empties both', async () => {
    await shell.stop();
    shell = await shellWithTransport(home);
    const kept = ok(
      await shell.inPage(async () => {
        const t = window.lmfTransport;
        const before = { books: (await t.retrieveCollection('books', 'user-1')).length, queued: (await t.listPendingChanges()).map((c) => c.entityId) };
        await t.clearAllTables();
        return { before, after: { books: (await t.retrieveCollection('books', 'user-1')).length, queued: (await t.listPendingChanges()).length } };
      }),
    );
    assert.deepEqual(kept, { before: { books: 450, queued: ['m1'] }, after: { books: 0, queued: 0 } });
  });

  it('queues changes while the API is down and replays them in order after a restart, through the HTTP bridge', async () => {
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'sam.lee@riverbend.example' } });
    const signIn = () =>
      shell.inPage(
        async (token, accounts) => {
          window.lmfTransport.setOidcAuthorityUrl(accounts);
          window.lmfTransport.setAccessTokenProvider(async () => token);
        },
        accessToken,
        servers.urls.accounts,
      );
    ok(await signIn());
    const online = ok(
      await shell.inPage(async (api, token) => {
        const response = await window.lmfTransport.nativeFetch(`${api}/api/v14/user_scope_params`, { headers: { Authorization: `Bearer ${token}` } });
        return response.status;
      }, servers.urls.api, accessToken),
    );
    assert.equal(online, 200);

    await servers.control('/control/services/api/stop', { method: 'POST' });
    const queued = ok(
      await shell.inPage(async (api, token) => {
        const t = window.lmfTransport;
        const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
        const added = await (await t.nativeFetch(`${api}/api/v14/add/annotation`, { method: 'POST', headers, body: { book: 'b1', text: 'offline' } })).json();
        const id = added.result.id;
        await t.nativeFetch(`${api}/api/v14/update/annotation?id=${id}`, { method: 'PUT', headers, body: { id, book: 'b1', text: 'offline, edited' } });
        return { added, rows: (await t.listPendingChanges()).length };
      }, servers.urls.api, accessToken),
    );
    assert.equal(queued.added.queued, true);
    assert.equal(queued.rows, 2);

    await shell.stop();
    shell = await shellWithTransport(home);
    ok(await signIn());
    await servers.control('/control/services/api/start', { method: 'POST' });
    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: '/api/v14/*', body: { result: {} } } });
    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: '/api/v14/add/annotation', body: { result: { id: 'srv-7' } } } });
    const replay = ok(await shell.inPage(async () => window.lmfTransport.syncPendingChanges()));
    assert.deepEqual(replay, { attempted: 2, synced: 2, failed: 0 });
    const received = (await servers.control('/control/requests?service=api&path=/api/v14/*')).filter((r) => r.method === 'POST' || r.method === 'PUT');
    assert.deepEqual(
      received.map((r) => [r.method, r.path, r.query]),
      [
        ['POST', '/api/v14/add/annotation', {}],
        ['PUT', '/api/v14/update/annotation', { id: 'srv-7' }],
      ],
    );
    assert.equal(JSON.parse(received[1].body).id, 'srv-7');
  });

  it('sends a request of the proxy road through app_fetch and reads its answer', async () => {
    const answer = ok(
      await shell.inPage(async (api) => {
        const response = await window.lmfTransport.proxyFetch(`${api}/api/lmf/v14/get/all`, { method: 'post', headers: { Accept: 'application/json' }, body: '{}' });
        return { status: response.status, type: response.headers.get('content-type'), body: await response.json() };
      }, servers.urls.api),
    );
    assert.equal(answer.status, 401);
    assert.match(answer.type, /application\/json/);
    assert.ok(answer.body.error);
  });
});

/**
 * A forward proxy on loopback that passes every request on and notes it: what it saw is what took
 * the proxy road.
 */
async function recordingProxy() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push({ method: request.method, url: new URL(request.url) });
    const onward = httpRequest(request.url, { method: request.method, headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode ?? 502, answer.headers);
      answer.pipe(response);
    });
    onward.on('error', () => response.destroy());
    request.pipe(onward);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return { url: `http://127.0.0.1:${server.address().port}`, seen, close: () => new Promise((done) => server.close(done)) };
}

describe('the roads in the real shell', () => {
  let servers;
  let proxy;

  before(async () => {
    [servers, proxy] = await Promise.all([startLocalServers(), recordingProxy()]);
  });
  after(async () => {
    await proxy?.close();
    await servers?.stop();
  });

  // The page's requests as the store and the library send them: a change as JSON, an upload as form
  // data, and the library load.
  const sendAll = (shell, api, token) =>
    shell.inPage(async (api, token) => {
      const t = window.lmfTransport;
      const headers = { Authorization: `Bearer ${token}` };
      const statuses = [];
      const change = await t.nativeFetch(`${api}/api/v14/update/app_state`, { method: 'PUT', headers: { ...headers, 'Content-Type': 'application/json' }, body: [] });
      statuses.push(change.status);
      const form = new FormData();
      form.append('file', new Blob(['%PDF-1.4 own content'], { type: 'application/pdf' }), 'notes.pdf');
      const upload = await t.nativeFetch(`${api}/api/lmf/v14/roads/upload`, { method: 'POST', headers, body: form }).catch((error) => error);
      statuses.push(upload.status ?? String(upload));
      const load = await t.nativeFetch(`${api}/api/lmf/v14/get/all`, { method: 'POST', headers, body: { userOpts: { get: true } } });
      statuses.push(load.status, (await load.json()).offlineCache === undefined);
      statuses.push(await window.__LMF_SHELL__.invoke('should_use_proxy_fetch'));
      return statuses;
    }, api, token);

  for (const [situation, env, viaProxy] of [
    ['without a system proxy, every request takes the HTTP bridge', {}, []],
    [
      'behind a system proxy, every request takes app_fetch through the proxy, uploads with form data too',
      { proxy: true },
      ['PUT /api/v14/update/app_state', 'POST /api/lmf/v14/roads/upload', 'POST /api/lmf/v14/get/all'],
    ],
  ]) {
    it(situation, async () => {
      const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'tessa.morgan@riverbend.example' } });
      await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: '/api/lmf/v14/roads/upload', body: { result: {} } } });
      const unset = { http_proxy: undefined, HTTP_PROXY: undefined, https_proxy: undefined, HTTPS_PROXY: undefined, all_proxy: undefined, ALL_PROXY: undefined, no_proxy: undefined, NO_PROXY: undefined };
      // The web view's automation link to the driver runs over 127.0.0.1 and must not go through the
      // proxy; the local servers are addressed as localhost, which it does not exempt.
      const behindProxy = { http_proxy: proxy.url, no_proxy: '127.0.0.1' };
      assert.match(servers.urls.api, /^http:\/\/localhost:/);
      const shell = await startShell({ env: unset, shellEnv: env.proxy ? behindProxy : {} });
      try {
        await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);
        proxy.seen.length = 0;
        const statuses = ok(await sendAll(shell, servers.urls.api, accessToken));
        assert.deepEqual(statuses, [200, 200, 200, true, viaProxy.length > 0]);
        // The app's own page asks the accounts server for its sign-in set-up meanwhile.
        const toApi = proxy.seen.filter(({ url }) => url.origin === servers.urls.api).map(({ method, url }) => `${method} ${url.pathname}`);
        assert.deepEqual(toApi, viaProxy);
        const uploads = await servers.control('/control/requests?service=api&path=/api/lmf/v14/roads/upload');
        assert.match(uploads.at(-1).headers['content-type'], /^multipart\/form-data; boundary=/);
      } finally {
        await shell.stop();
      }
    });
  }
});
