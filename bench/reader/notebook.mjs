#!/usr/bin/env node
// The Notebook in the real shell under Xvfb (after `make build`), on the 1,000-page PDF read from the
// file cache by the developer reader page, signed in, with 2,000 notes (200 on each of the first ten
// pages, a fifth of them classmates') and 5,000 comments put into its store:
//   - opening the Notebook: from the press to its list drawn (the first opening loads its chunk; later
//     ones find it loaded);
//   - a search keystroke: from the input to the list drawn again with what matches;
//   - scrolling through the pages carrying the notes: frame times while the book scrolls, next to the
//     same scroll on the same book with the notes and comments taken out of the store again (as a poll
//     would bring their deletion), in turns in the same run (notes, none, notes, none ...) so a busy
//     moment of the machine falls on both alike, after one scroll with the notes to warm up. The grid
//     keeps only the pages around the one shown, so every scroll mounts and draws its pages anew, with
//     or without notes: the two differ only by what the notes add (the margin markers, the highlight
//     and item layers, the threads behind them).
//   node bench/reader/notebook.mjs [--runs 5]
// The same scrolls in Chromium (the developer reader page on servers of their own), each under Chromium's
// trace and its sampling profiler, tell where a scroll's time goes, with the notes against without: the
// own time of each event on the page's renderer threads (script, style, layout, paint, compositing,
// raster), and the scripts' self time by chunk (the engine's, the notes' and views', React's) and by
// function. Tracing slows the frames a little, so their p95 there is for comparison only:
//   node --import tsx bench/reader/notebook.mjs --chromium [--runs 5]
// Aims: opening ≤ 300 ms, a keystroke ≤ 50 ms, scrolling frame p95 ≤ 16 ms.
import { basename } from 'node:path';
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { inTurns, listMs, loadNote, median, percentile, ratio } from '../figures.mjs';
import { openCachedPdf, startShellWithCachedBooks } from './cachedBooks.mjs';
import { closeNotesSheetInPage, openNotesSheetInPage, putNotesInPage } from './notesInPage.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' }, chromium: { type: 'boolean', default: false } } });
const runs = Number(values.runs);
const FILE = 'thousand-pages.pdf';
const USER = 'bench-reader';
const SEED = { notes: 2000, comments: 5000, pages: 10 };
const ms = (x) => `${Math.round(x)} ms`;
const fixed = (x) => `${x.toFixed(1)} ms`;

// ---- In the page ------------------------------------------------------------------------------------

/** Page 1 drawn, with its margin's markers in (`present`) or gone. */
function settledAtTop(present) {
  const drawn = document.querySelector('[data-pagenumber="1"] [data-drawn="true"]');
  const markers = document.querySelectorAll('[data-page-pips="1"] [data-pip]').length;
  return Boolean(drawn) && (markers > 0) === present;
}

/**
 * Frame times while the grid scrolls from the first page to past the `pages`-th and back, and how many
 * pages it drew on the way (a page drawn anew as it comes in, so both scrolls can be seen to draw alike).
 */
function scrollThrough(pages) {
  return new Promise((done) => {
    const grid = document.querySelector('[data-testid="pdf-grid"]');
    // The strip runs across the view (as it does unless set to run down it): scroll along it, a page's
    // pitch (the page and its gutter) at a time.
    const across = grid.scrollWidth > grid.clientWidth;
    const [first, second] = [1, 2].map((page) => document.querySelector(`[data-pagenumber="${page}"]`).getBoundingClientRect());
    const pitch = across ? second.left - first.left : second.top - first.top;
    const frames = [];
    let drawn = 0;
    const watch = new MutationObserver((changes) => {
      drawn += changes.filter((change) => change.target.dataset.drawn === 'true').length;
    });
    watch.observe(grid, { subtree: true, attributes: true, attributeFilter: ['data-drawn'] });
    let last = performance.now();
    let step = 0;
    const steps = 240;
    const frame = (now) => {
      frames.push(now - last);
      last = now;
      step++;
      const along = step <= steps / 2 ? step / (steps / 2) : 2 - step / (steps / 2);
      grid[across ? 'scrollLeft' : 'scrollTop'] = along * pitch * (pages + 1);
      if (step < steps) requestAnimationFrame(frame);
      else {
        watch.disconnect();
        done({ frames: frames.slice(1), drawn });
      }
    };
    requestAnimationFrame(frame);
  });
}

// ---- Driving ----------------------------------------------------------------------------------------

/**
 * The scroll with the notes and without them in turns, `rounds` of each, after one with the notes to
 * warm up; `watch` wraps each measured scroll (Chromium's trace) and answers its figures with the
 * scroll's.
 */
async function scrollsInTurns(inPage, rounds, watch = (scroll) => scroll()) {
  const scrollWith = (present) => async () => {
    const stored = await inPage(putNotesInPage, { ...SEED, present });
    if (stored !== (present ? SEED.notes : 0)) throw new Error(`the store holds ${stored} notes, not ${present ? SEED.notes : 0}`);
    await until(`page 1 drawn ${present ? 'with' : 'without'} its markers`, () => inPage(settledAtTop, present), 30_000);
    await sleep(1000);
    return watch(() => inPage(scrollThrough, SEED.pages));
  };
  await scrollWith(true)();
  return inTurns(rounds, { notes: scrollWith(true), bare: scrollWith(false) });
}

const framesOf = (scrolls) => scrolls.flatMap((scroll) => scroll.frames);
const p95 = (frames) => percentile(frames, 95);

function printScrolls({ notes, bare }) {
  const [withNotes, without] = [framesOf(notes), framesOf(bare)];
  const each = (scrolls) => `[${listMs(scrolls.map((scroll) => p95(scroll.frames)), 1)}], ${median(scrolls.map((scroll) => scroll.drawn))} pages drawn a scroll`;
  console.log(
    `scrolling the pages with ${SEED.notes / SEED.pages} notes each: frame p95 ${fixed(p95(withNotes))} over ${withNotes.length} frames ${each(notes)}; ` +
      `the same scroll without the notes ${fixed(p95(without))} over ${without.length} frames ${each(bare)}; with / without ${ratio(p95(withNotes), p95(without))}; aim ≤ 16 ms`,
  );
}

async function inShell() {
  const servers = await startLocalServers();
  let shell;
  try {
    shell = await startShellWithCachedBooks(servers, [FILE]);
    const inPage = shell.valueInPage;
    await openCachedPdf(shell, servers, FILE, `&modules=WebApp&user=${USER}`);

    const put = await inPage(putNotesInPage, { ...SEED, present: true });
    if (put !== SEED.notes) throw new Error(`the notes did not reach the store: ${put}`);

    const openOnce = () => inPage(openNotesSheetInPage, { sheet: '[data-notebook]', row: '[data-notebook-entry]' });
    const close = async () => {
      await inPage(closeNotesSheetInPage);
      await until('the notebook closed', () => inPage(() => (document.querySelector('[data-notebook]')?.getBoundingClientRect().width ?? 0) === 0));
      await sleep(300);
    };

    const opens = [];
    let rows = 0;
    for (let run = 0; run <= runs; run++) {
      const { took, rows: listed } = await openOnce();
      if (took === undefined) throw new Error('the notebook did not open: no list');
      opens.push(took);
      rows = listed;
      await close();
    }
    const [first, ...later] = opens;

    // A keystroke: the list as the reader types "heron" and then one more letter.
    await openOnce();
    const keystrokes = [];
    for (let run = 0; run < runs; run++) {
      for (const text of ['h', 'he', 'her', 'hero', 'heron', '']) {
        const { took } = await inPage(
          (text) =>
            new Promise((done) => {
              const field = document.querySelector('[data-notebook] input[type="search"]');
              const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
              const start = performance.now();
              setter.call(field, text);
              field.dispatchEvent(new Event('input', { bubbles: true }));
              // React draws the new list in this task; the frame after it is the one the reader sees.
              requestAnimationFrame(() => done({ took: performance.now() - start }));
            }),
          text,
        );
        keystrokes.push(took);
      }
    }
    await close();

    const scrolls = await scrollsInTurns(inPage, runs);

    console.log(`${SEED.notes} notes and ${SEED.comments} comments (${rows} rows in the list); ${loadNote()}`);
    console.log(`opening the notebook: first (loads its chunk) ${ms(first)}, then median ${ms(median(later))} (slowest ${ms(Math.max(...later))}); aim ≤ 300 ms`);
    console.log(`a search keystroke to the list drawn: median ${ms(median(keystrokes))}, p95 ${ms(percentile(keystrokes, 95))} over ${keystrokes.length}; aim ≤ 50 ms`);
    printScrolls(scrolls);
  } finally {
    await shell?.stop();
    await servers.stop();
  }
}

// ---- Where the time goes, in Chromium ---------------------------------------------------------------

// The trace's events on the page's renderer threads, and the profiler's samples of its scripts.
const CATEGORIES = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'cc'];
const RENDERER_THREADS = /^(CrRendererMain|Compositor|CompositorTileWorker)/;

/** Each complete event's own time (less the events inside it) on the renderer's threads, ms by "thread: event". */
function traceSelfTimes(trace) {
  const threads = new Map();
  for (const event of trace.traceEvents) {
    if (event.ph === 'M' && event.name === 'thread_name') threads.set(`${event.pid}:${event.tid}`, event.args.name.replace(/\d+$/, ''));
  }
  const byThread = new Map();
  for (const event of trace.traceEvents) {
    const thread = threads.get(`${event.pid}:${event.tid}`);
    if (event.ph !== 'X' || !thread || !RENDERER_THREADS.test(thread)) continue;
    const key = `${event.pid}:${event.tid}`;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push({ thread, name: event.name, ts: event.ts, dur: event.dur ?? 0 });
  }
  const self = {};
  for (const events of byThread.values()) {
    events.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const open = [];
    for (const event of events) {
      while (open.length && open.at(-1).ts + open.at(-1).dur <= event.ts) open.pop();
      if (open.length) open.at(-1).own -= event.dur;
      event.own = event.dur;
      open.push(event);
    }
    for (const { thread, name, own } of events) self[`${thread}: ${name}`] = (self[`${thread}: ${name}`] ?? 0) + Math.max(0, own) / 1000;
  }
  return self;
}

/** Answers the profile's self ms by chunk (the scripts' files, less their hash) and by function. */
function profileSelfTimes(profile) {
  // Each sample's time is the gap to the next one, given to the node it fell in.
  const selfOf = new Map();
  profile.samples.forEach((id, index) => selfOf.set(id, (selfOf.get(id) ?? 0) + (profile.timeDeltas[index + 1] ?? 0) / 1000));
  const chunks = {};
  const functions = {};
  for (const { id, callFrame } of profile.nodes) {
    const self = selfOf.get(id) ?? 0;
    const chunk = callFrame.url ? basename(new URL(callFrame.url).pathname).replace(/-[\w-]{8}\.js$/, '') : callFrame.functionName;
    const name = `${callFrame.functionName || '(anonymous)'} in ${chunk}`;
    chunks[chunk] = (chunks[chunk] ?? 0) + self;
    functions[name] = (functions[name] ?? 0) + self;
  }
  return { chunks, functions };
}

/** Chromium's trace and its sampling profiler around a scroll: the frames, and where the time went. */
const traced = (page, cdp) => async (scroll) => {
  const browser = page.context().browser();
  await browser.startTracing(page, { categories: CATEGORIES });
  await cdp.send('Profiler.start');
  const scrolled = await scroll();
  const { profile } = await cdp.send('Profiler.stop');
  const trace = JSON.parse((await browser.stopTracing()).toString());
  return { ...scrolled, events: traceSelfTimes(trace), ...profileSelfTimes(profile) };
};

/** Per scroll, the mean of each key's figure over `scrolls`. */
const meanBy = (scrolls, key) => {
  const sums = {};
  for (const scroll of scrolls) for (const [name, value] of Object.entries(scroll[key])) sums[name] = (sums[name] ?? 0) + value / scrolls.length;
  return sums;
};

function printWhere({ notes, bare }, key, title, top) {
  const [withNotes, without] = [meanBy(notes, key), meanBy(bare, key)];
  const names = [...new Set([...Object.keys(withNotes), ...Object.keys(without)])]
    .map((name) => ({ name, with: withNotes[name] ?? 0, without: without[name] ?? 0 }))
    .sort((a, b) => b.with - b.without - (a.with - a.without))
    .slice(0, top);
  console.log(`  ${title}, ms a scroll with the notes / without (most added by the notes first):`);
  for (const row of names) console.log(`    ${row.name}: ${row.with.toFixed(0)} / ${row.without.toFixed(0)}`);
}

async function inChromiumProfiled() {
  const { inChromium } = await import('../drawing/devReader.mjs');
  await inChromium(async ({ page, urls, open, inPage }) => {
    await open(new URLSearchParams({ modules: 'WebApp', user: USER, bytes: '1', file: `${urls.content}/fixtures/${FILE}` }));
    await until('the first page', () => inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] .textLayer span'))), 60_000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    const scrolls = await scrollsInTurns((body, arg) => inPage(body, arg), runs, traced(page, cdp));
    console.log(`Chromium, ${SEED.notes} notes and ${SEED.comments} comments; ${loadNote()}`);
    printScrolls(scrolls);
    printWhere(scrolls, 'events', "the trace's own time by thread and event", 15);
    printWhere(scrolls, 'chunks', "the scripts' self time by chunk", 6);
    printWhere(scrolls, 'functions', "the scripts' self time by function", 8);
  });
}

await (values.chromium ? inChromiumProfiled() : inShell());
