// The request transport in the real shell: the offline copy and the change queue on the real SQL
// bridge (the system's SQLite, the bridge's authorizer), kept across a restart, and the proxy road's
// records through the real app_fetch.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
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
        return {
          notes: offline.result.annotations.map((n) => n.id).sort(),
          books: offline.result.books.length,
          empty: offline.offlineCache.empty,
        };
      }),
    );
    assert.deepEqual(answer, { notes: ['n3', 'n4'], books: 450, empty: false });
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

  it('sends a request of the proxy road through app_fetch and reads its answer', async () => {
    const answer = ok(
      await shell.inPage(async (api) => {
        const response = await window.lmfTransport.proxyFetch(`${api}/api/v14/user_scope_params`, { method: 'get', headers: { Accept: 'application/json' } });
        return { status: response.status, type: response.headers.get('content-type'), body: await response.json() };
      }, servers.urls.api),
    );
    assert.equal(answer.status, 401);
    assert.match(answer.type, /application\/json/);
    assert.ok(answer.body.error);
  });
});
