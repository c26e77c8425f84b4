// Replay of a queue of changes made offline, against the local servers: the page (in Chromium, inside
// the shell double: its SQL bridge real SQLite, its HTTP bridge the browser's fetch) queues N notes
// and edits while the API is stopped, then sends them in runs of 50 once it answers again.
//   node --import tsx bench/offline/replay.ts [--changes 500] [--runs 3]
// The stand-in API answers the notes endpoints from scripts of its control layer, so the figure is the
// page's: queue reads and writes, the ordering rules and one HTTP exchange per change.
import { startServers } from '@lumenleaf/servers';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium';
import { BLANK_PAGE, shellDoubleScript } from '../../e2e/page/harness/shellDoubleScript';
import { transportBundle } from '../../e2e/support/transportBundle.mjs';

const { values } = parseArgs({ options: { changes: { type: 'string', default: '500' }, runs: { type: 'string', default: '3' } } });
const changes = Number(values.changes);
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

const folder = await mkdtemp(join(tmpdir(), 'lmf-replay-bench-'));
await writeFile(join(folder, 'index.html'), BLANK_PAGE);
const servers = await startServers({ pageDir: folder, sqlFolder: join(folder, 'sql') });
const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
const control = async (path: string, body?: unknown) => {
  const answer = await fetch(`${servers.urls.control}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`control ${path}: ${answer.status}`);
  return answer.status === 204 || answer.status === 201 ? null : ((await answer.json()) as { result: unknown }).result;
};

try {
  const { accessToken } = (await control('/control/tokens', { email: 'sam.lee@riverbend.example' })) as { accessToken: string };
  await control('/control/scripts', { service: 'api', method: 'POST', path: '/api/v14/*', body: { result: {} } });
  await control('/control/scripts', { service: 'api', method: 'PUT', path: '/api/v14/*', body: { result: {} } });
  const code = await transportBundle();
  const replays: number[] = [];
  const queueings: number[] = [];
  for (let run = 0; run < Number(values.runs); run++) {
    const context = await browser.newContext();
    await context.addInitScript({ content: shellDoubleScript(`${servers.urls.sql}/sql/run${run}`) });
    const page = await context.newPage();
    await page.goto(servers.urls.page!);
    await page.addScriptTag({ content: code });

    await control('/control/services/api/stop');
    const queued = await page.evaluate(
      async ({ api, token, changes }) => {
        const t = window.lmfTransport;
        t.setAccessTokenProvider(async () => token);
        const headers = { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
        const start = performance.now();
        for (let i = 0; i < changes / 2; i++) {
          const added = await (await t.nativeFetch(`${api}/api/v14/add/annotation`, { method: 'POST', headers, body: { book: 'b1', text: `note ${i}` } })).json();
          const id = added.result.id as string;
          await t.nativeFetch(`${api}/api/v14/update/annotation?id=${id}`, { method: 'PUT', headers, body: { id, book: 'b1', text: `note ${i}, edited` } });
        }
        return { ms: performance.now() - start, rows: (await t.listPendingChanges()).length };
      },
      { api: servers.urls.api!, token: accessToken, changes },
    );
    if (queued.rows !== changes) throw new Error(`queued ${queued.rows} of ${changes}`);
    queueings.push(queued.ms);

    await control('/control/services/api/start');
    const replayed = await page.evaluate(async () => {
      const t = window.lmfTransport;
      const start = performance.now();
      let runs = 0;
      for (let sent = -1; sent !== 0; runs++) sent = (await t.syncPendingChanges()).attempted;
      return { ms: performance.now() - start, left: (await t.listPendingChanges()).length, runs: runs - 1 };
    });
    if (replayed.left !== 0) throw new Error(`${replayed.left} changes left after the replay`);
    replays.push(replayed.ms);
    await context.close();
  }
  const ms = (x: number) => `${x.toFixed(0)} ms`;
  console.log(`${changes} changes (adds of notes made offline, each followed by an edit that waits for its id), ${values.runs} runs, median`);
  console.log(`queueing offline: ${ms(median(queueings))} (${(median(queueings) / changes).toFixed(1)} ms a change)   [${queueings.map(ms).join(', ')}]`);
  console.log(`replay, ${Math.ceil(changes / 50)} runs of at most 50: ${ms(median(replays))} (${(median(replays) / changes).toFixed(1)} ms a change)   [${replays.map(ms).join(', ')}]`);
} finally {
  await browser.close();
  await servers.stop();
  await rm(folder, { recursive: true, force: true });
}
