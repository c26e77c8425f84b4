#!/usr/bin/env node
// Figures of the PDF reader in the real shell under Xvfb (after `make build`), on a 1,000-page book in the
// file cache, opened on the developer reader page by the reader page's document loader (which finds the
// cache file and hands the reader its asset URL, so the engine reads it by ranges from disk):
//   - from a route change inside the page to the first page drawn, once the page has warmed the engine up in
//     a quiet moment as the signed-in program does: the first of the run and the median of the later ones;
//     and from a fresh start of the page with the book in its address (the engine cold);
//   - page turns (Ctrl+ArrowRight) from the key to the next page centred in the view and drawn: median,
//     p95 and the slowest;
//   - the web process's resident memory after the first page, and after turning through every page.
//   node bench/readerPdf.mjs [--openings 5] [--turns 999]
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { startLocalServers } from '../e2e/shell/servers.mjs';

const { values } = parseArgs({ options: { openings: { type: 'string', default: '5' }, turns: { type: 'string', default: '999' } } });
const FILE = 'thousand-pages.pdf';

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil((p / 100) * xs.length) - 1)];
const mb = (bytes) => Math.round(bytes / 1e6);

function childrenOf(pid) {
  return readdirSync('/proc')
    .filter((e) => /^\d+$/.test(e))
    .filter((e) => {
      try {
        const stat = readFileSync(`/proc/${e}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid;
      } catch {
        return false;
      }
    })
    .map(Number);
}
const webProcessOf = (pid) => childrenOf(pid).find((c) => readFileSync(`/proc/${c}/cmdline`, 'utf8').includes('WebKitWebProcess'));
const rssOf = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;

async function until(what, check, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

const servers = await startLocalServers();
let shell;
try {
  const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/${FILE}`)).arrayBuffer());
  shell = await startShell();
  const cache = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
  mkdirSync(cache, { recursive: true });
  writeFileSync(join(cache, FILE), bytes);
  await until('the page', async () => (await shell.inPage(() => document.readyState)).value === 'complete');
  const query = `?loader=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/${FILE}`)}`;
  const address = `${PAGE_ORIGIN}/dev/reader${query}`;

  // A route change inside the page, timed to the first page drawn; the first one loads the engine.
  const routeChange = (search) =>
    shell.inPage(async (query) => {
      const start = performance.now();
      history.pushState({}, '', `/dev/reader${query}`);
      dispatchEvent(new PopStateEvent('popstate'));
      for (;;) {
        const mark = performance.getEntriesByName('lmf-first-page-drawn').find((entry) => entry.startTime > start);
        if (mark) return mark.startTime - start;
        await new Promise((wait) => setTimeout(wait, 5));
      }
    }, search);
  await shell.driver.get(`${PAGE_ORIGIN}/dev/reader`);
  await until('the empty reader page', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-testid="no-book"]')))).value);
  await sleep(3000);
  const openings = [];
  for (let i = 0; i < Number(values.openings); i++) {
    if (i > 0) await shell.inPage(() => {
      history.pushState({}, '', '/dev/reader');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    openings.push((await routeChange(`${query}&n=${i}`)).value);
  }
  await shell.driver.get(address);
  const pageLoad = await until('the first page drawn', async () => (await shell.inPage(() => performance.getEntriesByName('lmf-first-page-drawn')[0]?.startTime)).value);
  const handedOver = (await shell.inPage(() => document.querySelector('[data-testid="reader-harness"]')?.dataset.handedOver)).value;
  if (!handedOver?.includes(FILE) || /^https?:/.test(handedOver)) throw new Error(`the reader was not handed the cache file: ${handedOver}`);
  await sleep(1500);
  const web = webProcessOf(shell.shellPid());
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
              return done({ stuck: { target, page: cell?.dataset.pagenumber, loaded: !!cell?.querySelector('.page[data-loaded="true"]'), cells: [...document.querySelectorAll('[data-pagenumber]')].map((c) => c.dataset.pagenumber), scroll: document.querySelector('[data-testid="pdf-grid"]').scrollLeft }, times });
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
  for (let left = Number(values.turns); left > 0; left -= 100) {
    const run = (await turnRun(Math.min(100, left))).value;
    if (!Array.isArray(run)) throw new Error(`a page turn never ended: ${JSON.stringify(run.stuck)} after ${times.length + run.times.length} turns`);
    times.push(...run);
  }
  await sleep(1500);
  const lastPageMemory = rssOf(web);

  const [first, ...later] = openings;
  console.log(`route change to the first page drawn (engine warmed): first ${first.toFixed(0)} ms, later median ${later.length ? median(later).toFixed(0) : '-'} ms (${openings.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`a fresh start of the page to the first page drawn (engine cold): ${pageLoad.toFixed(0)} ms`);
  console.log(`page turn to the next page drawn: median ${median(times).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms, slowest ${Math.max(...times).toFixed(1)} ms over ${times.length} turns`);
  console.log(`web process memory: ${mb(firstPageMemory)} MB after the first page, ${mb(lastPageMemory)} MB after ${times.length} turns (${(lastPageMemory / firstPageMemory).toFixed(2)}×)`);
} finally {
  await shell?.stop();
  await servers.stop();
}
