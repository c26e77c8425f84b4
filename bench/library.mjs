#!/usr/bin/env node
// Figures of the library page with a large library (200 clouds, 5,000 items, seen by a teacher), against
// the local servers, in headless Chromium and in the real shell under Xvfb (after `make build`):
//   - from the store filled with the clouds and books to the first paint of the clouds list (the page's
//     own marks "lmf-library-filled" and "lmf-library-painted"), median of the runs, each in a fresh
//     profile;
//   - frame times while the clouds list is scrolled to its end and back, 200 px a frame, several scrolls
//     a run: p50, p95 and the frames over 25 ms. Chromium keeps its frame limit (60 Hz), as a user has it;
//     the real shell is held against a bare WebKitGTK window (bench/bare-window) scrolling a static page
//     of as many cards with the same covers, in turns.
// With `--assessment-cards N` each figure is taken twice, without and then with four assessment tiles
// on each of the first N cards (the tiles' summaries read from the API as the teacher sees them).
// The shell's page talks to the servers' default ports (4300-4302): run it alone, in a network namespace.
//   node --import tsx bench/library.mjs [--runs 3] [--scrolls 3] [--books 5000] [--clouds 200] [--only chromium|shell]
//     [--assessment-cards 50]
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { addAssessmentTiles, seedLargeLibrary, startServers } from '../servers/src/index.ts';
import { inTurns, loadNote, median, percentile } from './figures.mjs';
import { ms, quantile, SCROLL_STEP_PX, scrollThrough, signInOnForm, storedTeacher } from './libraryPage.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    scrolls: { type: 'string', default: '3' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    only: { type: 'string' },
    'assessment-cards': { type: 'string' },
  },
});
const assessmentCards = values['assessment-cards'] === undefined ? undefined : Number(values['assessment-cards']);
const ASSESSMENTS_PER_CARD = 4;
const runs = Number(values.runs);
const scrolls = Number(values.scrolls);
const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const BARE_WINDOW = join(top, process.env.BUILD ?? 'build', 'shell', 'bench', 'lumenleaf-bare-window');
const counts = { books: Number(values.books), clouds: Number(values.clouds) };
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;

/** The large library, with the assessment tiles when `tiles` asks for them. */
function seed(servers, tiles) {
  seedLargeLibrary(servers.db, servers.urls.content, counts);
  if (tiles) addAssessmentTiles(servers.db, { cards: assessmentCards, perCard: ASSESSMENTS_PER_CARD });
}
const variantName = (where, tiles) => (assessmentCards === undefined ? where : `${where}, ${tiles ? `${ASSESSMENTS_PER_CARD} assessment tiles on ${assessmentCards} cards` : 'no assessment tiles'}`);

// In the page: waits for both marks, answers the time between them.
const firstPaint = () =>
  new Promise((done, fail) => {
    const started = performance.now();
    const look = () => {
      const [filled] = performance.getEntriesByName('lmf-library-filled');
      const [painted] = performance.getEntriesByName('lmf-library-painted');
      if (filled && painted) return done(painted.startTime - filled.startTime);
      if (performance.now() - started > 60_000) return fail(new Error(`no marks: filled ${!!filled}, painted ${!!painted}`));
      setTimeout(look, 20);
    };
    look();
  });

/** A static page of the library's cards as plain HTML: the same number of cards and covers, nothing live. */
function staticLibrary(folder, coverBase) {
  const cards = [];
  for (let cloud = 0; cloud < counts.clouds; cloud++) {
    const tiles = [];
    for (let item = 0; item < Math.ceil(counts.books / counts.clouds); item++) {
      const index = cloud * Math.ceil(counts.books / counts.clouds) + item;
      tiles.push(`<div class="tile"><img src="${coverBase}/covers/bench-${index}.png" loading="lazy" decoding="async" alt=""><p>Book number ${index}</p></div>`);
    }
    cards.push(`<section class="card"><h2>Class ${cloud}</h2><div class="row">${tiles.join('')}</div></section>`);
  }
  writeFileSync(
    join(folder, 'index.html'),
    `<!doctype html><html><head><meta charset="utf-8"><style>
body{margin:0;font-family:sans-serif}#scroll-container{position:fixed;inset:0;overflow:auto}
.card{margin:16px;padding:12px;border:1px solid #ddd;border-radius:8px;box-shadow:0 1px 2px #0002}
.row{display:flex;gap:12px;overflow:hidden}.tile{flex:0 0 9rem}.tile img{width:9rem;aspect-ratio:3/4;object-fit:cover;display:block}
.tile p{font-size:12px;margin:4px 0}</style></head><body><div id="scroll-container">${cards.join('')}</div></body></html>`,
  );
}

const frameFigures = (frames) =>
  `p50 ${ms(quantile(frames, 0.5))}, p95 ${ms(percentile(frames, 95))}, over 25 ms ${frames.filter((f) => f > 25).length} of ${frames.length}`;

function report(where, paints, scroll) {
  console.log(`${where}:`);
  console.log(`  store filled -> first paint of the library: ${ms(median(paints))} (median of ${paints.length}: ${paints.map(ms).join(', ')})`);
  console.log(`  ${scrolls} scrolls to the end and back (${Math.round(scroll.height)} px, ${scroll.cards} cards drawn at the end): ${frameFigures(scroll.frames)}`);
}

async function inChromium(tiles) {
  const servers = await startServers({ pageDir });
  try {
    seed(servers, tiles);
    const browser = await chromium.launch({
      executablePath: findChromium(),
      args: quietChromiumArgs,
    });
    try {
      const paints = [];
      let scroll;
      for (let run = 0; run < runs; run++) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        const page = await context.newPage();
        await signInOnForm(page, servers);
        paints.push(await page.evaluate(firstPaint));
        if (run === runs - 1) scroll = await page.evaluate(scrollThrough, { stepPx: SCROLL_STEP_PX, times: scrolls, back: true });
        await context.close();
      }
      report(variantName('Chromium', tiles), paints, scroll);
    } finally {
      await browser.close();
    }
  } finally {
    await servers.stop();
  }
}

async function inShell(tiles) {
  const servers = await startServers({ fixedPorts: true });
  try {
    seed(servers, tiles);
    const folder = mkdtempSync(join(tmpdir(), 'lmf-bench-static-library-'));
    staticLibrary(folder, servers.urls.content);
    const paints = [];
    const shellScroll = async () => {
      const shell = await startShell();
      try {
        const user = await storedTeacher(servers);
        // The first start shows the sign-in gate; the next load of the page starts signed in.
        await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), user);
        await shell.driver.get(`${PAGE_ORIGIN}/`);
        const painted = await shell.inPage(firstPaint);
        if (!painted.ok) throw new Error(painted.error);
        paints.push(painted.value);
        await shell.driver.manage().setTimeouts({ script: 600_000 });
        const scrolled = await shell.inPage(scrollThrough, { stepPx: SCROLL_STEP_PX, times: scrolls, back: true });
        if (!scrolled.ok) throw new Error(scrolled.error);
        return scrolled.value;
      } finally {
        await shell.stop();
      }
    };
    const bareScroll = async () => {
      const bare = await startShell({ binary: BARE_WINDOW, args: [folder] });
      try {
        await bare.driver.manage().setTimeouts({ script: 600_000 });
        await bare.inPage(() => new Promise((loaded) => (document.readyState === 'complete' ? loaded() : addEventListener('load', loaded))));
        const scrolled = await bare.inPage(scrollThrough, { stepPx: SCROLL_STEP_PX, times: scrolls, back: true });
        if (!scrolled.ok) throw new Error(scrolled.error);
        return scrolled.value;
      } finally {
        await bare.stop();
      }
    };
    const figures = await inTurns(runs, { shell: shellScroll, bare: bareScroll });
    const all = (runsOf) => runsOf.flatMap((run) => run.frames);
    const shellFrames = all(figures.shell);
    const bareFrames = all(figures.bare);
    report(variantName('Real shell (WebKitGTK under Xvfb)', tiles), paints, { ...figures.shell.at(-1), frames: shellFrames });
    console.log(`Bare window, a static page of ${counts.clouds} cards with ${counts.books} covers: ${frameFigures(bareFrames)}`);
    console.log(`  scroll p95 of the shell: ${(percentile(shellFrames, 95) / percentile(bareFrames, 95)).toFixed(2)} × the bare window's, over ${runs} runs in turns`);
  } finally {
    await servers.stop();
  }
}

console.log(`library of ${counts.books} items in ${counts.clouds} clouds; ${loadNote()} at the start`);
const variants = assessmentCards === undefined ? [false] : [false, true];
for (const tiles of variants) if (values.only !== 'shell') await inChromium(tiles);
for (const tiles of variants) if (values.only !== 'chromium') await inShell(tiles);
console.log(`${loadNote()} at the end`);
