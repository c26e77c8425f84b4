#!/usr/bin/env node
// Figures of the guided tours on the large library of bench/library.mjs (200 clouds, 5,000 items, seen by
// a teacher), against the local servers, in headless Chromium and in the real shell under Xvfb (after
// `make build`):
//   - frame times while the clouds list is scrolled to its end with the help tab and the first-visit
//     offer mounted (both watch every change of the document), next to the same scroll without the tour
//     root (the build setting BENCH_WITHOUT_TOURS, switched in the page and the library mounted again):
//     p95 of each scroll, median over the runs, after a first scroll that warms the page up, the two
//     kinds taking turns and each going first as often (aim: within 10 %); in Chromium also the time the
//     page's scripts took during each scroll, which a busy machine sways less;
//   - the overlay's renders (its marks "lmf-tour-overlay-render") while a card shows on a still page for
//     2 s (aim: none after the first) and while the page under the card scrolls 2 px a frame for 120
//     frames (aim: one per change of the target's whole-pixel box);
//   - from a press on Next to the next card painted, for targets already on screen, with smooth
//     scrolling off (reduced motion in Chromium; nothing scrolls in either): median and slowest over the
//     steps of the tour "My clouds" (aim: 100 ms at most).
// Chromium runs without its frame-rate limit, so each frame takes what it costs; WebKit draws at the
// display's 60 Hz. The shell's page talks to the servers' default ports (4300-4302), which must be free.
//   node --import tsx bench/tours.mjs [--runs 6] [--books 5000] [--clouds 200] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { seedLargeLibrary, startServers } from '../servers/src/index.ts';
import { median } from './figures.mjs';
import { ms, quantile, SCROLL_STEP_PX, scrollThrough, signInOnForm, storedTeacher } from './libraryPage.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '6' },
    books: { type: 'string', default: '5000' },
    clouds: { type: 'string', default: '200' },
    only: { type: 'string' },
  },
});
const runs = Number(values.runs);
const counts = { books: Number(values.books), clouds: Number(values.clouds) };
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;

// In the page: mounts the library again with the tour root on or off, and waits for its list at the top.
const remount = (withTours) =>
  new Promise((done, fail) => {
    window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, BENCH_WITHOUT_TOURS: withTours ? '' : '1' };
    const go = (path) => {
      history.pushState({}, '', path);
      dispatchEvent(new PopStateEvent('popstate'));
    };
    go('/attempt/bench');
    const started = performance.now();
    const look = () => {
      if (location.pathname !== '/') go('/');
      const list = document.getElementById('scroll-container');
      const help = document.querySelector('button[aria-label="Help and tours"]') !== null;
      if (list && document.querySelector('section[data-cloud-id]') && help === withTours) {
        list.scrollTop = 0;
        return setTimeout(() => done({ help, offer: document.querySelector('[role=dialog] h2')?.textContent === 'Take a quick tour?' }), 500);
      }
      if (performance.now() - started > 120_000) return fail(new Error('the library did not come back'));
      setTimeout(look, 50);
    };
    setTimeout(look, 50);
  });

// In the page: starts a tour from the account menu's list of tours and waits for its first card.
const startTour = (title) =>
  new Promise((done, fail) => {
    const started = performance.now();
    const wait = (what, find, then) => {
      const found = find();
      if (found) return then(found);
      if (performance.now() - started > 30_000) return fail(new Error(`no ${what}`));
      setTimeout(() => wait(what, find, then), 20);
    };
    const card = () => {
      const element = document.querySelector('[role=dialog][data-tour-ui]');
      return element && getComputedStyle(element).visibility === 'visible' ? element : null;
    };
    document.querySelector('button[aria-label="Account menu"]').click();
    wait('Tours', () => [...document.querySelectorAll('button')].find((button) => button.textContent === 'Tours'), (tours) => {
      tours.click();
      wait(`"Start: ${title}"`, () => document.querySelector(`button[aria-label="Start: ${title}"]`), (start) => {
        start.click();
        wait('card', card, (shown) => done(shown.querySelector('h2').textContent));
      });
    });
  });

const renders = () => performance.getEntriesByName('lmf-tour-overlay-render').length;

// In the page: the overlay's renders over 2 s of a still page, then while the list under the card
// scrolls 2 px a frame, next to the changes of the target's whole-pixel box (grown by the cut-out's 8 px).
const overlayRenders = () =>
  new Promise((done) => {
    const count = () => performance.getEntriesByName('lmf-tour-overlay-render').length;
    const before = count();
    setTimeout(() => {
      const still = count() - before;
      const list = document.getElementById('scroll-container');
      const target = document.querySelector('[data-tour~="library.cloud"]');
      const boxOf = () => {
        const box = target.getBoundingClientRect();
        return [Math.round(box.top - 8), Math.round(box.left - 8), Math.round(box.right + 8), Math.round(box.bottom + 8)].join();
      };
      let last = boxOf();
      let changes = 0;
      let frames = 0;
      const start = count();
      const step = () => {
        const now = boxOf();
        if (now !== last) changes++;
        last = now;
        if (frames++ >= 120) {
          // One more frame for the overlay to follow the last change.
          return requestAnimationFrame(() => done({ still, scrolling: count() - start, boxChanges: changes }));
        }
        list.scrollTop += 2;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    }, 2_000);
  });

// In the page: presses Next on each card of the run and times it to the next card painted.
const nextTimes = () =>
  new Promise((done) => {
    const times = [];
    const card = () => document.querySelector('[role=dialog][data-tour-ui]');
    const press = () => {
      const shown = card();
      const next = shown && [...shown.querySelectorAll('button')].find((button) => button.textContent === 'Next');
      if (!next) return done(times);
      const title = shown.querySelector('h2').textContent;
      const pressed = performance.now();
      next.click();
      const look = () => {
        const now = card();
        if (now && now.querySelector('h2').textContent !== title && getComputedStyle(now).visibility === 'visible') {
          // The frame after the one that drew it.
          return requestAnimationFrame(() => {
            times.push({ to: now.querySelector('h2').textContent.replace(/^Step \d+ of \d+: /, ''), ms: performance.now() - pressed });
            setTimeout(press, 100);
          });
        }
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    };
    press();
  });

const endTour = () => document.querySelector('[role=dialog][data-tour-ui] button[aria-label="End the tour"]')?.click();

/**
 * Runs the figures through `inPage` (a function source and its arguments, answering the result);
 * `scriptTime`, where the browser tells it, answers the time its scripts have taken so far, in ms.
 */
async function measure(inPage, scriptTime) {
  const scrolls = { with: [], without: [] };
  const scripts = { with: [], without: [] };
  // A first scroll warms the page up; then the two kinds take turns, each going first as often.
  await inPage(remount, true);
  await inPage(scrollThrough, { stepPx: SCROLL_STEP_PX });
  for (let run = 0; run < runs; run++) {
    for (const withTours of run % 2 === 0 ? [true, false] : [false, true]) {
      const mounted = await inPage(remount, withTours);
      if (withTours && !(mounted.help && mounted.offer)) throw new Error(`the help tab or the offer is missing: ${JSON.stringify(mounted)}`);
      const before = await scriptTime?.();
      const { frames } = await inPage(scrollThrough, { stepPx: SCROLL_STEP_PX });
      const kind = withTours ? 'with' : 'without';
      scrolls[kind].push(quantile(frames, 0.95));
      if (before !== undefined) scripts[kind].push((await scriptTime()) - before);
    }
  }
  await inPage(remount, true);
  const firstCard = await inPage(startTour, 'Clouds');
  const afterFirst = await inPage(renders);
  const overlay = await inPage(overlayRenders);
  await inPage(endTour);
  await inPage(remount, true);
  await inPage(startTour, 'My clouds');
  const next = await inPage(nextTimes);
  await inPage(endTour);
  return { scrolls, scripts, firstCard, afterFirst, overlay, next };
}

function report(where, { scrolls, scripts, firstCard, afterFirst, overlay, next }) {
  const withP95 = median(scrolls.with);
  const withoutP95 = median(scrolls.without);
  console.log(`${where}:`);
  console.log(
    `  scroll to the end, frame p95: with the help tab and the offer ${ms(withP95)} (${scrolls.with.map(ms).join(', ')}), ` +
      `without the tour root ${ms(withoutP95)} (${scrolls.without.map(ms).join(', ')}): ${(((withP95 - withoutP95) / withoutP95) * 100).toFixed(1)} % (aim within 10 %)`,
  );
  if (scripts.with.length > 0) {
    console.log(`  the page's scripts during each scroll: with ${ms(median(scripts.with))} (${scripts.with.map(ms).join(', ')}), without ${ms(median(scripts.without))} (${scripts.without.map(ms).join(', ')})`);
  }
  console.log(`  overlay renders: ${afterFirst} until "${firstCard}" showed; on the still page for 2 s ${overlay.still} (aim 0)`);
  console.log(`  overlay renders while the page scrolls 120 frames: ${overlay.scrolling} for ${overlay.boxChanges} changes of the target's box (aim one per change)`);
  const slowest = next.reduce((a, b) => (b.ms > a.ms ? b : a));
  console.log(
    `  Next to the next card painted (${next.length} steps): median ${ms(median(next.map((step) => step.ms)))}, slowest ${ms(slowest.ms)} to "${slowest.to}" (aim 100 ms at most)`,
  );
}

async function inChromium() {
  const servers = await startServers({ pageDir });
  try {
    seedLargeLibrary(servers.db, servers.urls.content, counts);
    const browser = await chromium.launch({ executablePath: findChromium(), args: [...quietChromiumArgs, '--disable-frame-rate-limit', '--disable-gpu-vsync'] });
    try {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, reducedMotion: 'reduce' });
      const page = await context.newPage();
      await signInOnForm(page, servers);
      const devtools = await context.newCDPSession(page);
      await devtools.send('Performance.enable');
      const scriptTime = async () => (await devtools.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'ScriptDuration').value * 1000;
      report('Chromium', await measure((body, arg) => page.evaluate(body, arg), scriptTime));
    } finally {
      await browser.close();
    }
  } finally {
    await servers.stop();
  }
}

async function inShell() {
  const servers = await startServers({ fixedPorts: true });
  try {
    seedLargeLibrary(servers.db, servers.urls.content, counts);
    const shell = await startShell();
    try {
      const user = await storedTeacher(servers);
      // The first start shows the sign-in gate; the next load of the page starts signed in.
      await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), user);
      await shell.driver.get(`${PAGE_ORIGIN}/`);
      await shell.driver.manage().setTimeouts({ script: 300_000 });
      const inPage = shell.valueInPage;
      report('Real shell (WebKitGTK under Xvfb)', await measure(inPage));
    } finally {
      await shell.stop();
    }
  } finally {
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
