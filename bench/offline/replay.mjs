#!/usr/bin/env node
// Replay of a queue of changes made offline, in the real shell against the local servers (after
// `make build`): the page queues N/2 notes and an edit of each while the API is stopped, then sends
// them in runs of 50 through the HTTP bridge once it answers again.
//   node bench/offline/replay.mjs [--changes 500] [--runs 3]
// The stand-in API answers the notes endpoints from scripts of its control layer, so the figure is the
// page's and the shell's: queue reads and writes, the ordering rules and one HTTP exchange per change.
import { parseArgs } from 'node:util';
import { transportBundle } from '../../e2e/support/transportBundle.mjs';
import { freshHome, startShell } from '../../e2e/shell/harness.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { median } from '../figures.mjs';

const { values } = parseArgs({ options: { changes: { type: 'string', default: '500' }, runs: { type: 'string', default: '3' } } });
const changes = Number(values.changes);

const servers = await startLocalServers();
try {
  const post = (path, body) => servers.control(path, { method: 'POST', body });
  const { accessToken } = await post('/control/tokens', { email: 'sam.lee@riverbend.example' });
  await post('/control/scripts', { service: 'api', path: '/api/v14/*', body: { result: {} } });
  const code = await transportBundle();
  const queueings = [];
  const replays = [];
  for (let run = 0; run < Number(values.runs); run++) {
    const shell = await startShell({ home: freshHome() });
    try {
      await shell.driver.manage().setTimeouts({ script: 600_000 });
      await shell.driver.executeScript(`${code};window.lmfTransport = lmfTransport;`);
      await post('/control/services/api/stop');
      const queued = await shell.inPage(
        async (api, accounts, token, changes) => {
          const t = window.lmfTransport;
          t.setOidcAuthorityUrl(accounts);
          t.setAccessTokenProvider(async () => token);
          const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
          const start = performance.now();
          for (let i = 0; i < changes / 2; i++) {
            const added = await (await t.nativeFetch(`${api}/api/v14/add/annotation`, { method: 'POST', headers, body: { book: 'b1', text: `note ${i}` } })).json();
            const id = added.result.id;
            await t.nativeFetch(`${api}/api/v14/update/annotation?id=${id}`, { method: 'PUT', headers, body: { id, book: 'b1', text: `note ${i}, edited` } });
          }
          return { ms: performance.now() - start, rows: (await t.listPendingChanges()).length };
        },
        servers.urls.api,
        servers.urls.accounts,
        accessToken,
        changes,
      );
      if (!queued.ok || queued.value.rows !== changes) throw new Error(`queueing failed: ${JSON.stringify(queued)}`);
      queueings.push(queued.value.ms);

      await post('/control/services/api/start');
      const replayed = await shell.inPage(async () => {
        const t = window.lmfTransport;
        const start = performance.now();
        for (let sent = -1; sent !== 0; ) sent = (await t.syncPendingChanges()).attempted;
        return { ms: performance.now() - start, left: (await t.listPendingChanges()).length };
      });
      if (!replayed.ok || replayed.value.left !== 0) throw new Error(`replay failed: ${JSON.stringify(replayed)}`);
      replays.push(replayed.value.ms);
    } finally {
      await shell.stop();
    }
  }
  const ms = (x) => `${x.toFixed(0)} ms`;
  console.log(`${changes} changes (${changes / 2} notes added offline, each followed by an edit that waits for its id), ${values.runs} runs, median`);
  console.log(`queueing offline: ${ms(median(queueings))} (${(median(queueings) / changes).toFixed(1)} ms a change)   [${queueings.map(ms).join(', ')}]`);
  console.log(`replay in runs of at most 50: ${ms(median(replays))} (${(median(replays) / changes).toFixed(1)} ms a change)   [${replays.map(ms).join(', ')}]`);
} finally {
  await servers.stop();
}
