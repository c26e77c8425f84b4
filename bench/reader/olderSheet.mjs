#!/usr/bin/env node
// The older Annotations sheet of a media book, in Chromium and in the real shell under Xvfb (after
// `make build`), on the developer reader page with the sample recording, signed in, with 2,000 notes and
// 5,000 comments put into its store:
//   - opening the sheet: from the press to its first cards painted (the first opening loads its chunk;
//     later ones find it loaded);
//   - scrolling the sheet's list from its top to its end and back: frame times.
//   node --import tsx bench/reader/olderSheet.mjs [--only chromium|shell] [--runs 5]
// Aims: opening ≤ 300 ms, scrolling frame p95 ≤ 16 ms. The shell's run takes the API's default port: run
// it alone, in a network namespace.
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { pageDir } from '../../e2e/page/harness/globalSetup.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { startServers } from '../../servers/src/index.ts';
import { loadNote, median, percentile } from '../figures.mjs';
import { closeNotesSheetInPage, openNotesSheetInPage, putNotesInPage, scrollFramesInPage } from './notesInPage.mjs';

const { values } = parseArgs({ options: { only: { type: 'string' }, runs: { type: 'string', default: '5' } } });
const runs = Number(values.runs);
const NOTES = 2000;
const COMMENTS = 5000;
const SHEET = { sheet: '[aria-label="Annotations"].offcanvas', row: '[data-older-annotation]' };
const ms = (x) => `${Math.round(x)} ms`;
/** About a card's height with a quote and a note. */
const CARD_PX = 150;

/** The figures of one browser, through `inPage(fn, arg)` answering the function's value. */
async function measure(name, { open, inPage }) {
  await open();
  await until('the media viewer', () => inPage(() => Boolean(document.querySelector('[data-testid="media-viewer"]') && window.__LMF_READER_STORE__)), 60_000);
  // The recording is still being fetched and its player set up for a moment after the viewer shows (in
  // the shell, the download into the file cache, then the media pipeline, on the page's thread): an
  // opening measured then would time that work, not the sheet.
  await until('the recording loaded', () => inPage(() => (document.querySelector('[data-testid="media-viewer"] audio')?.readyState ?? 0) >= 1), 60_000);
  const count = await inPage(putNotesInPage, { notes: NOTES, comments: COMMENTS, pages: 10 });
  if (count !== NOTES) throw new Error(`the notes did not reach the store: ${count}`);

  const opens = [];
  let rows = 0;
  for (let run = 0; run <= runs; run++) {
    const opened = await inPage(openNotesSheetInPage, SHEET);
    // The shell's driver answers a field left undefined as null.
    if (opened.took == null) throw new Error('the sheet did not open');
    opens.push(opened.took);
    rows = opened.rows;
    await inPage(closeNotesSheetInPage);
    await until('the sheet closed', () => inPage((selector) => (document.querySelector(selector)?.getBoundingClientRect().width ?? 0) === 0, SHEET.sheet));
    await sleep(300);
  }
  const [first, ...later] = opens;

  await inPage(openNotesSheetInPage, SHEET);
  const body = `${SHEET.sheet} .lmf-overflow-y-auto`;
  const whole = await inPage((selector) => document.querySelector(selector).scrollHeight - document.querySelector(selector).clientHeight, body);
  // Through the first 200 cards, about 4 s of a quick wheel, and the whole list as a fling (some 20 new cards a frame).
  const scrolls = {};
  for (const [what, distance] of [['200 cards', Math.min(whole, 200 * CARD_PX)], ['the whole list', whole]]) {
    const frames = [];
    for (let run = 0; run < runs; run++) frames.push(...(await inPage(scrollFramesInPage, { scroller: body, distance, steps: 240 })).frames);
    scrolls[what] = { distance, frames };
  }

  console.log(`${name}: ${NOTES} notes and ${COMMENTS} comments (${rows} cards drawn of ${NOTES}); ${loadNote()}`);
  console.log(`  opening the sheet: first (loads its chunk) ${ms(first)}, then median ${ms(median(later))} (slowest ${ms(Math.max(...later))}); aim ≤ 300 ms`);
  for (const [what, { distance, frames }] of Object.entries(scrolls)) {
    console.log(`  scrolling ${what} (${Math.round(distance)} px) and back in 240 frames: frame p95 ${percentile(frames, 95).toFixed(1)} ms, median ${median(frames).toFixed(1)} ms over ${frames.length} frames; aim ≤ 16 ms`);
  }
}

const query = (content) => new URLSearchParams({ modules: 'WebApp', user: 'bench-reader', bookId: 'bench-recording', file: `${content}/lqs/bookbytes/morning-birdsong.wav` });

async function inChromium() {
  const servers = await startServers({ pageDir });
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  try {
    const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
    await measure('Chromium', {
      open: () => page.goto(`${servers.urls.page}/dev/reader?${query(servers.urls.content)}`),
      inPage: (fn, arg) => page.evaluate(fn, arg),
    });
  } finally {
    await browser.close();
    await servers.stop();
  }
}

async function inShell() {
  const servers = await startServers({ fixedPorts: true });
  const shell = await startShell();
  try {
    await measure('Real shell', {
      open: () => shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${query(servers.urls.content)}`),
      inPage: shell.valueInPage,
    });
  } finally {
    await shell.stop();
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
