#!/usr/bin/env node
// Figures of the PDF reader in the real program under Xvfb (after `make build`): Ava signed in through the
// system browser, a 1,000-page book of her own in the file cache, opened by route changes inside the page
// (the library, then /read/own/<book>), as a tap on the book does:
//   - from the route change to the first page drawn: the first opening of the run and the median of the
//     later ones (the program warms the PDF engine up in its first quiet moment, before the first);
//   - page turns (Ctrl+ArrowRight) from the key to the next page centred in the view and drawn: median,
//     p95 and the slowest;
//   - the web process's resident memory after the first page, every 100 turns, and after turning through
//     every page.
// The page's build talks to the local servers on their default ports (4300 to 4302): run it alone.
//   node bench/readerPdf.mjs [--openings 5] [--turns 999]
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { freshHome, startBus, startShell, useBrowser as makeDesktopBrowser } from '../e2e/shell/harness.mjs';
import { startLocalServers } from '../e2e/shell/servers.mjs';
import { until } from '../e2e/shell/until.mjs';
import { childNamed, median, memoryOf, percentile } from './figures.mjs';

const { values } = parseArgs({ options: { openings: { type: 'string', default: '5' }, turns: { type: 'string', default: '999' } } });
const FILE = 'thousand-pages.pdf';
const AVA = 'ava.patel@riverbend.example';
const PASSWORD = process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo';
const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const mb = (bytes) => Math.round(bytes / 1e6);
const rssOf = (pid) => memoryOf(pid).rss;
const waitFor = (what, check, timeoutMs = 30_000) => until(what, check, timeoutMs, 20);

const bus = await startBus();
process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
const servers = await startLocalServers({ ports: { accounts: 4302, api: 4301, content: 4300 } });
let shell;
try {
  // Ava's own copy of the book, its file already in the cache folder of her program.
  const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: AVA } });
  const downloadURI = `${servers.urls.content}/fixtures/${FILE}`;
  const made = await fetch(`${servers.urls.api}/api/lmf/v14/update/book/wc`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'content-type': 'application/json' },
    body: JSON.stringify({ title: 'A Thousand Pages', type: 'EBook', cloudIds: [], downloadURI, options: { printable: false, comments: false } }),
  });
  const bookId = (await made.json()).result.id;
  const home = freshHome();
  makeDesktopBrowser(home, `${process.execPath} --import ${join(top, 'node_modules/tsx/dist/loader.mjs')} ${join(top, 'e2e/shell/test-browser.ts')} %u`);
  writeFileSync(join(home, 'test-browser-user.json'), JSON.stringify({ email: AVA, password: PASSWORD }));
  const cache = join(home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
  mkdirSync(cache, { recursive: true });
  writeFileSync(join(cache, FILE), Buffer.from(await (await fetch(downloadURI)).arrayBuffer()));

  shell = await startShell({ home });
  const signedIn = () => shell.inPage(() => document.querySelector('[data-testid=signed-in-user]')?.textContent === 'Ava Patel');
  await waitFor('the signed-in library', async () => (await signedIn()).value, 60_000);
  await sleep(3000);

  // A route change inside the page, timed to the reader's first page drawn.
  const open = (path) =>
    shell.inPage(async (to) => {
      const start = performance.now();
      history.pushState({}, '', to);
      dispatchEvent(new PopStateEvent('popstate'));
      while (!document.querySelector('[data-pagenumber] .page[data-loaded="true"]')) await new Promise((wait) => requestAnimationFrame(wait));
      return performance.now() - start;
    }, path);
  const openings = [];
  for (let i = 0; i < Number(values.openings); i++) {
    if (i > 0) {
      await shell.inPage(() => {
        history.pushState({}, '', '/');
        dispatchEvent(new PopStateEvent('popstate'));
      });
      await waitFor('the library again', async () => (await shell.inPage(() => !document.querySelector('[data-pagenumber]') && Boolean(document.querySelector('[data-testid=signed-in-user]')))).value);
      await sleep(500);
    }
    openings.push((await open(`/read/own/${bookId}`)).value);
  }
  const fetched = await servers.control(`/control/requests?service=content&path=/fixtures/${FILE}`);
  if (fetched.length !== 1) throw new Error(`the book was downloaded by the program (${fetched.length - 1} requests)`);
  await sleep(1500);
  const web = childNamed(shell.shellPid(), 'WebKitWebProcess');
  const firstPageMemory = rssOf(web);

  // Page turns: from the key to the next page in the middle of the view with its drawing done, in runs
  // short enough for one script call each.
  const turnRun = (count) => shell.inPage(
    (count) =>
      new Promise((done) => {
        const times = [];
        const centred = () => {
          const middle = innerWidth / 2;
          for (const cell of document.querySelectorAll('[data-pagenumber]')) {
            const box = cell.getBoundingClientRect();
            if (box.left <= middle && box.right >= middle) return cell;
          }
          return null;
        };
        let page = Number(centred()?.dataset.pagenumber ?? 1);
        const turn = () => {
          if (times.length >= count) return done(times);
          const target = page + 1;
          const start = performance.now();
          dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', ctrlKey: true, bubbles: true }));
          const check = () => {
            if (performance.now() - start > 3000) {
              const cell = centred();
              return done({ stuck: { target, page: cell?.dataset.pagenumber, loaded: !!cell?.querySelector('.page[data-loaded="true"]'), cells: [...document.querySelectorAll('[data-pagenumber]')].map((c) => c.dataset.pagenumber) }, times });
            }
            const cell = centred();
            if (cell && Number(cell.dataset.pagenumber) === target && cell.querySelector('.page[data-loaded="true"]')) {
              times.push(performance.now() - start);
              page = target;
              setTimeout(turn, 0);
            } else requestAnimationFrame(check);
          };
          requestAnimationFrame(check);
        };
        turn();
      }),
    count,
  );
  const times = [];
  const memoryOnTheWay = [];
  for (let left = Number(values.turns); left > 0; left -= 100) {
    const run = (await turnRun(Math.min(100, left))).value;
    if (!Array.isArray(run)) throw new Error(`a page turn never ended: ${JSON.stringify(run.stuck)} after ${times.length + run.times.length} turns`);
    times.push(...run);
    memoryOnTheWay.push(mb(rssOf(web)));
  }
  await sleep(1500);
  const lastPageMemory = rssOf(web);

  const [first, ...later] = openings;
  console.log(`route change to the first page drawn: first ${first.toFixed(0)} ms, later median ${later.length ? median(later).toFixed(0) : '-'} ms (${openings.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`page turn to the next page drawn: median ${median(times).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms, slowest ${Math.max(...times).toFixed(1)} ms over ${times.length} turns`);
  console.log(`web process memory: ${mb(firstPageMemory)} MB after the first page, ${mb(lastPageMemory)} MB after ${times.length} turns (${(lastPageMemory / firstPageMemory).toFixed(2)}×); every 100 turns: ${memoryOnTheWay.join(', ')} MB`);
} finally {
  await shell?.stop();
  await servers.stop();
  bus.stop();
}
