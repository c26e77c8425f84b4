#!/usr/bin/env node
// The Notebook in the real shell under Xvfb (after `make build`), on the 1,000-page PDF read from the
// file cache by the developer reader page, signed in, with 2,000 notes (200 on each of the first ten
// pages, a fifth of them classmates') and 5,000 comments put into its store:
//   - opening the Notebook: from the press to its list drawn (the first opening loads its chunk; later
//     ones find it loaded);
//   - a search keystroke: from the input to the list drawn again with what matches;
//   - scrolling through the pages carrying the notes: frame times while the book scrolls.
//   node bench/reader/notebook.mjs [--runs 5]
// Aims: opening ≤ 300 ms, a keystroke ≤ 50 ms, scrolling frame p95 ≤ 16 ms.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { loadNote, median, percentile } from '../figures.mjs';
import { closeNotesSheetInPage, openNotesSheetInPage, putNotesInPage, scrollFramesInPage } from './notesInPage.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' } } });
const runs = Number(values.runs);
const FILE = 'thousand-pages.pdf';
const NOTES = 2000;
const COMMENTS = 5000;
const PAGES = 10;
const ms = (x) => `${Math.round(x)} ms`;

const servers = await startLocalServers();
let shell;
try {
  const address = `${servers.urls.content}/fixtures/${FILE}`;
  const bytes = Buffer.from(await (await fetch(address)).arrayBuffer());
  shell = await startShell();
  const cache = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
  mkdirSync(cache, { recursive: true });
  writeFileSync(join(cache, FILE), bytes);
  await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&modules=WebApp&user=bench-reader&file=${encodeURIComponent(address)}`);
  await until('the first page', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] .textLayer span')))).value, 60_000);

  // The notes and comments as a poll would bring them into the store.
  const put = await shell.inPage(putNotesInPage, { notes: NOTES, comments: COMMENTS, pages: PAGES });
  if (!put.ok || put.value !== NOTES) throw new Error(`the notes did not reach the store: ${put.error ?? put.value}`);

  const openOnce = () => shell.inPage(openNotesSheetInPage, { sheet: '[data-notebook]', row: '[data-notebook-entry]' });
  const close = async () => {
    await shell.inPage(closeNotesSheetInPage);
    await until('the notebook closed', async () => (await shell.inPage(() => (document.querySelector('[data-notebook]')?.getBoundingClientRect().width ?? 0) === 0)).value);
    await sleep(300);
  };

  const opens = [];
  let rows = 0;
  for (let run = 0; run <= runs; run++) {
    const { value, ok, error } = await openOnce();
    if (!ok || value.took === undefined) throw new Error(`the notebook did not open: ${error ?? 'no list'}`);
    opens.push(value.took);
    rows = value.rows;
    await close();
  }
  const [first, ...later] = opens;

  // A keystroke: the list as the reader types "heron" and then one more letter.
  await openOnce();
  const keystrokes = [];
  for (let run = 0; run < runs; run++) {
    for (const text of ['h', 'he', 'her', 'hero', 'heron', '']) {
      const { value, ok, error } = await shell.inPage(
        (text) =>
          new Promise((done) => {
            const field = document.querySelector('[data-notebook] input[type="search"]');
            const before = document.querySelectorAll('[data-notebook] [data-notebook-entry]').length;
            const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
            const start = performance.now();
            setter.call(field, text);
            field.dispatchEvent(new Event('input', { bubbles: true }));
            // React draws the new list in this task; the frame after it is the one the reader sees.
            requestAnimationFrame(() => done({ took: performance.now() - start, before, after: document.querySelectorAll('[data-notebook] [data-notebook-entry]').length }));
          }),
        text,
      );
      if (!ok) throw new Error(error);
      keystrokes.push(value.took);
    }
  }
  await close();

  // Scrolling the pages that carry the notes, from the first to past the tenth and back.
  const height = (await shell.inPage(() => document.querySelector('[data-pagenumber="1"]').getBoundingClientRect().height)).value;
  const scrolled = await shell.inPage(scrollFramesInPage, { scroller: '[data-testid="pdf-grid"]', distance: height * 11, steps: 240 });
  if (!scrolled.ok) throw new Error(scrolled.error);

  console.log(`${NOTES} notes and ${COMMENTS} comments (${rows} rows in the list); ${loadNote()}`);
  console.log(`opening the notebook: first (loads its chunk) ${ms(first)}, then median ${ms(median(later))} (slowest ${ms(Math.max(...later))}); aim ≤ 300 ms`);
  console.log(`a search keystroke to the list drawn: median ${ms(median(keystrokes))}, p95 ${ms(percentile(keystrokes, 95))} over ${keystrokes.length}; aim ≤ 50 ms`);
  console.log(`scrolling the pages with 200 notes each: frame p95 ${percentile(scrolled.value.frames, 95).toFixed(1)} ms over ${scrolled.value.frames.length} frames; aim ≤ 16 ms`);
} finally {
  await shell?.stop();
  await servers.stop();
}
