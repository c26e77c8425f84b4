#!/usr/bin/env node
// Figures of the library page with a large library (200 clouds, 5,000 items, seen by a teacher), against
// the local servers, in headless Chromium and in the real shell under Xvfb (after `make build`):
//   - from the store filled with the clouds and books to the first paint of the clouds list (the page's
//     own marks "lmf-library-filled" and "lmf-library-painted"), median of the runs, each in a fresh
//     profile;
//   - frame times while the clouds list is scrolled to its end, 200 px a frame: p50, p95 and
//     the frames over 25 ms. Chromium runs without its frame-rate limit, so each frame takes what it
//     costs; WebKit draws at the display's 60 Hz, so ~16.7 ms there is a frame that kept up.
// With `--assessment-cards N` each figure is taken twice, without and then with four assessment tiles
// on each of the first N cards (the tiles' summaries read from the API as the teacher sees them).
// The shell's page talks to the servers' default ports (4300-4302), which must be free.
//   node --import tsx bench/library.mjs [--runs 3] [--books 5000] [--clouds 200] [--only chromium|shell]
//     [--assessment-cards 50]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { addAssessmentTiles, seedLargeLibrary, startServers } from '../servers/src/index.ts';
import { median } from './figures.mjs';
import { ms, quantile, SCROLL_STEP_PX, scrollToEnd, signInOnForm, storedTeacher } from './libraryPage.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    only: { type: 'string' },
    'assessment-cards': { type: 'string' },
  },
});
const assessmentCards = values['assessment-cards'] === undefined ? undefined : Number(values['assessment-cards']);
const ASSESSMENTS_PER_CARD = 4;

/** The large library, with the assessment tiles when `tiles` asks for them. */
function seed(servers, tiles) {
  seedLargeLibrary(servers.db, servers.urls.content, counts);
  if (tiles) addAssessmentTiles(servers.db, { cards: assessmentCards, perCard: ASSESSMENTS_PER_CARD });
}
const variantName = (where, tiles) => (assessmentCards === undefined ? where : `${where}, ${tiles ? `${ASSESSMENTS_PER_CARD} assessment tiles on ${assessmentCards} cards` : 'no assessment tiles'}`);
const runs = Number(values.runs);
const counts = { books: Number(values.books), clouds: Number(values.clouds) };
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;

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

function report(where, paints, scroll) {
  const { frames } = scroll;
  console.log(`${where}:`);
  console.log(`  store filled -> first paint of the library: ${ms(median(paints))} (median of ${paints.length}: ${paints.map(ms).join(', ')})`);
  console.log(
    `  scrolling to the end (${frames.length} frames, ${Math.round(scroll.height)} px, ${scroll.cards} cards drawn at the end): ` +
      `p50 ${ms(quantile(frames, 0.5))}, p95 ${ms(quantile(frames, 0.95))}, over 25 ms ${frames.filter((f) => f > 25).length}`,
  );
}

async function inChromium(tiles) {
  const servers = await startServers({ pageDir });
  try {
    seed(servers, tiles);
    const browser = await chromium.launch({
      executablePath: findChromium(),
      args: [...quietChromiumArgs, '--disable-frame-rate-limit', '--disable-gpu-vsync'],
    });
    try {
      const paints = [];
      let scroll;
      for (let run = 0; run < runs; run++) {
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        const page = await context.newPage();
        await signInOnForm(page, servers);
        paints.push(await page.evaluate(firstPaint));
        if (run === runs - 1) scroll = await page.evaluate(scrollToEnd, SCROLL_STEP_PX);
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
    const paints = [];
    let scroll;
    for (let run = 0; run < runs; run++) {
      const shell = await startShell();
      try {
        const user = await storedTeacher(servers);
        // The first start shows the sign-in gate; the next load of the page starts signed in.
        await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), user);
        await shell.driver.get(`${PAGE_ORIGIN}/`);
        const painted = await shell.inPage(firstPaint);
        if (!painted.ok) throw new Error(painted.error);
        paints.push(painted.value);
        if (run === runs - 1) {
          await shell.driver.manage().setTimeouts({ script: 300_000 });
          const scrolled = await shell.inPage(scrollToEnd, SCROLL_STEP_PX);
          if (!scrolled.ok) throw new Error(scrolled.error);
          scroll = scrolled.value;
        }
      } finally {
        await shell.stop();
      }
    }
    report(variantName('Real shell (WebKitGTK under Xvfb)', tiles), paints, scroll);
  } finally {
    await servers.stop();
  }
}

const variants = assessmentCards === undefined ? [false] : [false, true];
for (const tiles of variants) if (values.only !== 'shell') await inChromium(tiles);
for (const tiles of variants) if (values.only !== 'chromium') await inShell(tiles);
