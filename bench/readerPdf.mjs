#!/usr/bin/env node
// Figures of the PDF reader in the real program under Xvfb (after `make build`): Ava signed in through the
// system browser, a 1,000-page book of her own in the file cache, opened by route changes inside the page
// (the library, then /read/own/<book>), as a tap on the book does. A page counts as drawn once its page
// cell's drawing has ended (the engine's drawing promise resolved: the cell's data-drawn) and the next
// frame has been painted; the engine's own data-loaded says only that drawing started.
//   - from the route change to the first page drawn: the first opening of the run (the program warms the
//     PDF engine up in its first quiet moment, before it) and the median of the later ones, in turns with
//     `pdftoppm -f 1 -l 1 -r <the dpi of the page as shown>` on the same file, which parses it and
//     rasterises that page;
//   - page turns (Ctrl+ArrowRight) from the key to the next page centred in the view and drawn
//     (bench/pdfPageTurns.mjs): median, p95 and the slowest;
//   - the proportional memory (PSS) of the shell and its web process with the book open, after the first
//     page and after the turns, and its growth over a bare WebKitGTK window (bench/bare-window) showing
//     the same page files.
// The page's build talks to the local servers on their default ports (4300 to 4302): run it alone, in a
// network namespace.
//   node bench/readerPdf.mjs [--openings 7] [--turns 500]
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { freshHome, SHELL, startBus, startShell, useBrowser as makeDesktopBrowser } from '../e2e/shell/harness.mjs';
import { startLocalServers } from '../e2e/shell/servers.mjs';
import { until } from '../e2e/shell/until.mjs';
import { childNamed, inTurns, listMs, loadNote, median, percentile, pssOf, ratio } from './figures.mjs';
import { pdfPageTurns } from './pdfPageTurns.mjs';

const { values } = parseArgs({
  options: {
    openings: { type: 'string', default: '7' },
    turns: { type: 'string', default: '500' },
    shell: { type: 'string', default: SHELL },
    'page-files': { type: 'string' },
  },
});
const FILE = 'thousand-pages.pdf';
const AVA = 'ava.patel@riverbend.example';
const PASSWORD = process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo';
const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const BARE_WINDOW = join(top, process.env.BUILD ?? 'build', 'shell', 'bench', 'lumenleaf-bare-window');
const PAGE_FILES = values['page-files'] ?? join(top, 'apps', 'reader-wrapper', 'dist');

const mb = (bytes) => Math.round(bytes / 1e6);
const waitFor = (what, check, timeoutMs = 30_000) => until(what, check, timeoutMs, 20);

/** PSS of a program started by the harness and its web process. */
const pssOfShell = (shell) => {
  const pid = shell.shellPid();
  return pssOf(pid) + pssOf(childNamed(pid, 'WebKitWebProcess'));
};

const bus = await startBus();
process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
const servers = await startLocalServers({ ports: { accounts: 4302, api: 4301, content: 4300 } });
let shell;
let bare;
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

  const book = join(cache, FILE);
  // The bare window with the same page files stays open beside the program, so that the libraries both
  // map are shared alike when their memory is taken.
  bare = await startShell({ binary: BARE_WINDOW, args: [PAGE_FILES] });
  shell = await startShell({ binary: values.shell, home });
  const signedIn = () => shell.inPage(() => document.querySelector('[data-testid=signed-in-user]')?.textContent === 'Ava Patel');
  await waitFor('the signed-in library', async () => (await signedIn()).value, 60_000);
  await sleep(3000);
  await shell.driver.manage().setTimeouts({ script: 120_000 });

  // A route change inside the page, timed to the reader's first page drawn and the frame after; answers
  // the time and the page's resolution as shown, in dots per inch.
  const open = (path) =>
    shell.inPage(async (to) => {
      const start = performance.now();
      history.pushState({}, '', to);
      dispatchEvent(new PopStateEvent('popstate'));
      // Where the time goes: when each step of the opening first shows in the page.
      const steps = { viewer: '[data-testid=pdf-viewer]', grid: '[data-testid=pdf-grid]', cell: '[data-pagenumber="1"]', started: '[data-pagenumber="1"] .page[data-loaded="true"]' };
      const seen = {};
      let cell;
      while (!(cell = document.querySelector('[data-pagenumber="1"] [data-drawn="true"]'))) {
        for (const [name, selector] of Object.entries(steps)) if (seen[name] === undefined && document.querySelector(selector)) seen[name] = performance.now() - start;
        await new Promise((wait) => requestAnimationFrame(wait));
      }
      seen.drawn = performance.now() - start;
      await new Promise((painted) => requestAnimationFrame(() => { const channel = new MessageChannel(); channel.port1.onmessage = painted; channel.port2.postMessage(null); }));
      return { ms: performance.now() - start, widthPx: cell.getBoundingClientRect().width * devicePixelRatio, seen };
    }, path);
  const backToTheLibrary = async () => {
    await shell.inPage(() => {
      history.pushState({}, '', '/');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    await waitFor('the library again', async () => (await shell.inPage(() => !document.querySelector('[data-pagenumber]') && Boolean(document.querySelector('[data-testid=signed-in-user]')))).value);
    await sleep(500);
  };
  const pointsWide = Number(/Page +1 size:\s+([\d.]+) x/.exec(execFileSync('pdfinfo', ['-f', '1', '-l', '1', book], { encoding: 'utf8' }))[1]);
  let dpi;
  const steps = [];
  const figures = await inTurns(Number(values.openings), {
    reader: async (round) => {
      if (round > 0) await backToTheLibrary();
      const opened = await open(`/read/own/${bookId}`);
      if (!opened.ok) throw new Error(opened.error);
      dpi = Math.round((opened.value.widthPx / pointsWide) * 72);
      steps.push(opened.value.seen);
      return opened.value.ms;
    },
    pdftoppm: () => {
      const start = process.hrtime.bigint();
      execFileSync('pdftoppm', ['-f', '1', '-l', '1', '-r', String(dpi), '-png', book], { stdio: ['ignore', 'ignore', 'inherit'], maxBuffer: 1 << 30 });
      return Number(process.hrtime.bigint() - start) / 1e6;
    },
  });
  const fetched = await servers.control(`/control/requests?service=content&path=/fixtures/${FILE}`);
  if (fetched.length !== 1) throw new Error(`the book was downloaded by the program (${fetched.length - 1} requests)`);
  await sleep(1500);
  const firstPageMemory = pssOfShell(shell);
  const bareMemory = pssOfShell(bare);

  const times = await pdfPageTurns(shell, Number(values.turns));
  await sleep(1500);
  const turnedMemory = pssOfShell(shell);
  const bareMemoryLater = pssOfShell(bare);

  const [first, ...later] = figures.reader;
  const reference = median(figures.pdftoppm);
  console.log(`${FILE}, page 1 at ${dpi} dpi as shown; ${Number(values.openings)} openings in turns with pdftoppm; ${loadNote()}`);
  console.log(`pdftoppm -f 1 -l 1 -r ${dpi}:                   ${reference.toFixed(0)} ms   [${listMs(figures.pdftoppm)}]`);
  console.log(`route change to the first page drawn, first:     ${first.toFixed(0)} ms; ${ratio(first, reference)} pdftoppm`);
  console.log(`route change to the first page drawn, warm:      ${median(later).toFixed(0)} ms   [${listMs(later)}]; ${ratio(median(later), reference)} pdftoppm`);
  const stepNames = ['viewer', 'grid', 'cell', 'started', 'drawn'];
  console.log(`  warm openings, median ms from the route change to: ${stepNames.map((name) => `${name} ${median(steps.slice(1).map((seen) => seen[name] ?? NaN)).toFixed(0)}`).join(', ')} (viewer: the PDF viewer mounted; grid: the page grid, its place known; cell: page 1's cell; started: the engine began drawing it)`);
  console.log(`page turn to the next page drawn: median ${median(times).toFixed(1)} ms, p95 ${percentile(times, 95).toFixed(1)} ms, slowest ${Math.max(...times).toFixed(1)} ms over ${times.length} turns`);
  console.log(
    `PSS of shell and web process: ${mb(firstPageMemory)} MB after the first page, ${mb(turnedMemory)} MB after ${times.length} turns; ` +
      `the bare window beside it ${mb(bareMemory)} and ${mb(bareMemoryLater)} MB: growth ${mb(firstPageMemory - bareMemory)} MB and ${mb(turnedMemory - bareMemoryLater)} MB`,
  );
} finally {
  await shell?.stop();
  await bare?.stop();
  await servers.stop();
  bus.stop();
}
