#!/usr/bin/env node
// Figures of drawing on PDF pages, in Chromium and in the real program under Xvfb (after `make build`),
// on the developer reader page with the 1,000-page PDF at zoom 2 and 500 items on page 1 (450 area
// highlights and 50 of the user's drawings of 100 points each):
//   - a pointer move to the live canvas painted (from the event's time to the frame that shows the
//     stroke with it, the first move of each frame), p95; aim ≤ 16 ms;
//   - frame times while a 5 s stroke is drawn, p95, next to the same stroke on the page without items;
//   - one eraser move over the 5,000 points of ink (the pen layer's handler, which cuts the ink), p95;
//     aim ≤ 4 ms;
//   - frame times while 50 pages scroll with the palette docked beside them, next to drawing mode off;
//   - from Done to every change acknowledged after 100 strokes, the API answering each save after
//     50 ms; aim ≤ 1.5 s.
// Chromium takes free ports; the shell's page reaches the API on its default port (4301), so run it
// alone, in a network namespace like the tests.
//   node --import tsx bench/drawing/strokes.mjs [--only chromium|shell] [--moves 300]
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { until } from '../../e2e/shell/until.mjs';
import { percentile } from '../figures.mjs';
import { inChromium, inShell, layerBox, pageOneDrawn, startTool } from './devReader.mjs';

const { values } = parseArgs({ options: { only: { type: 'string' }, moves: { type: 'string', default: '300' } } });
const MOVES = Number(values.moves);
const USER = 'bench-drawer';
const BOOK = 'bench-drawing-book';
const FILE = 'thousand-pages.pdf';

// ---- In the page ------------------------------------------------------------------------------------
function seedItems({ user, book }) {
  const items = [];
  const common = (id, type, rect, data) => ({
    id, type, author: user, book, bookType: 'PDF', color: '#000000', version: '3', selectedText: '', deleted: false, created: '2026-01-01T00:00:00Z',
    updated: '2026-01-01T00:00:00Z', visibleInClouds: [], visibleToUsers: [], tags: [], location: { pageNumber: 1 }, data: { rect, scaleWithPage: true, belowContent: true, ...data },
  });
  for (let n = 0; n < 450; n++) {
    items.push(common(`bench-area-${n}`, 'Rectangle', { x: 20 + (n % 15) * 38, y: 20 + Math.floor(n / 15) * 24, width: 30, height: 16 }, { fill: '#facc1559', stroke: '#00000000', strokeWidth: 0 }));
  }
  for (let n = 0; n < 50; n++) {
    // A wave across the page's lower half, 100 points each.
    const points = Array.from({ length: 100 }, (_, i) => ({ x: i * 5, y: 20 + 15 * Math.sin(i / 6 + n) }));
    items.push(common(`bench-ink-${n}`, 'Path', { x: 40, y: 300 + n * 9, width: 500, height: 40 }, { stroke: '#1d4ed8', strokeWidth: 2, paths: [{ points }] }));
  }
  window.__LMF_READER_STORE__.dispatch({ type: 'annotations/deltaAnnotations', payload: items });
  return items.length;
}

/** Frame intervals, move-to-paint latencies and handler times, until `stop`. */
function watch() {
  const seen = { frames: [], latency: [], handler: [] };
  let last = performance.now();
  let stopped = false;
  const tick = (now) => {
    seen.frames.push(now - last);
    last = now;
    if (!stopped) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  let waiting = false;
  let started = 0;
  const onCapture = () => {
    started = performance.now();
  };
  // On the way back up, after the pen layer's handler has painted the live canvas: this frame callback
  // runs in the next rendering of the page, the one that puts the canvas on the screen.
  const onBubble = (event) => {
    seen.handler.push(performance.now() - started);
    if (waiting) return;
    waiting = true;
    const at = event.timeStamp;
    requestAnimationFrame(() => {
      seen.latency.push(performance.now() - at);
      waiting = false;
    });
  };
  window.addEventListener('pointermove', onCapture, true);
  window.addEventListener('pointermove', onBubble, false);
  window.__benchStop = () => {
    stopped = true;
    window.removeEventListener('pointermove', onCapture, true);
    window.removeEventListener('pointermove', onBubble, false);
    return { frames: seen.frames.slice(2), latency: seen.latency, handler: seen.handler };
  };
}

/** Scrolls the pages 50 page heights down in steps of one frame each, and gives the frame intervals. */
async function scrollFifty() {
  const grid = document.querySelector('.lmf-pdf-grid');
  const page = document.querySelector('[data-pagenumber="1"]').getBoundingClientRect().height;
  const frames = [];
  let last = performance.now();
  const step = page / 10;
  for (let i = 0; i < 500; i++) {
    grid.scrollBy(0, step);
    const now = await new Promise((next) => requestAnimationFrame(next));
    frames.push(now - last);
    last = now;
  }
  grid.scrollTo(0, 0);
  return frames.slice(2);
}

// ---- Driving ----------------------------------------------------------------------------------------
const p95 = (xs) => percentile(xs, 95);
const fmt = (x) => `${x.toFixed(1)} ms`;

async function measure(name, { open, inPage, stroke, script, requestsSince, lastSeq }) {
  await open();
  await pageOneDrawn(inPage);
  const figures = {};

  // A 5 s stroke on the page without items, then with them.
  await inPage(startTool, 'Pen (P)');
  const strokeOn = async () => {
    const box = await until('the pen layer', () => inPage(layerBox, '[data-pen-layer="1"]'));
    await inPage(watch);
    await stroke(box, MOVES, 5000 / MOVES);
    return inPage(() => window.__benchStop());
  };
  const empty = await strokeOn();
  await inPage(() => document.querySelector('[aria-label="Undo (Ctrl+Z)"]').click());
  await inPage(seedItems, { user: USER, book: BOOK });
  await sleep(1000);
  const full = await strokeOn();
  figures.latency = p95(full.latency);
  figures.strokeFrames = p95(full.frames);
  figures.emptyFrames = p95(empty.frames);
  await inPage(() => document.querySelector('[aria-label="Undo (Ctrl+Z)"]').click());

  // The eraser over the ink.
  await inPage(startTool, 'Eraser for pen ink (E)');
  const box = await until('the pen layer', () => inPage(layerBox, '[data-pen-layer="1"]'));
  await inPage(watch);
  await stroke({ ...box, vertical: true }, 100, 16);
  figures.erase = p95((await inPage(() => window.__benchStop())).handler);
  await inPage(() => document.querySelector('[aria-label="Undo (Ctrl+Z)"]').click());

  // Scrolling with the palette docked (the pen out), then with drawing mode off.
  await inPage(startTool, 'Pen (P)');
  await sleep(600);
  figures.scrollDocked = p95(await inPage(scrollFifty));
  await inPage(() => window.__LMF_READER_STORE__.dispatch({ type: 'annotations/updateCurrentlyDrawing', payload: null }));
  await sleep(600);
  figures.scrollOff = p95(await inPage(scrollFifty));

  // 100 strokes, then Done, with every save answered after 50 ms.
  await script({ service: 'api', path: '/api/v14/*', delayMs: 50 });
  await inPage(startTool, 'Pen (P)');
  const pen = await until('the pen layer', () => inPage(layerBox, '[data-pen-layer="1"]'));
  for (let n = 0; n < 100; n++) {
    const y = pen.y + 20 + (n % 25) * ((pen.height - 40) / 25);
    const x = pen.x + 20 + Math.floor(n / 25) * (pen.width / 4.5);
    await stroke({ x, y, width: pen.width / 6, height: 1, short: true }, 6, 4);
  }
  const since = await lastSeq();
  const doneAt = await inPage(() => {
    document.querySelector('[aria-label="Done drawing (Esc)"]').click();
    return Date.now();
  });
  let settled = [];
  for (let quiet = 0; quiet < 10; ) {
    await sleep(100);
    const seen = await requestsSince(since);
    quiet = seen.length === settled.length ? quiet + 1 : 0;
    settled = seen;
  }
  const writes = settled.filter((request) => /\/(add|update|delete)\/annotation$/.test(request.path));
  figures.done = writes.length ? Math.max(...writes.map((request) => Date.parse(request.time))) + 50 - doneAt : 0;
  figures.writes = writes.length;

  console.log(`${name}:`);
  console.log(`  pointer move to the live canvas painted, p95: ${fmt(figures.latency)} (aim ≤ 16 ms)`);
  console.log(`  frames while drawing a 5 s stroke, p95: ${fmt(figures.strokeFrames)} on the page of 500 items, ${fmt(figures.emptyFrames)} on the bare page`);
  console.log(`  one eraser move over 5,000 points, p95: ${fmt(figures.erase)} (aim ≤ 4 ms)`);
  console.log(`  frames scrolling 50 pages, p95: ${fmt(figures.scrollDocked)} with the palette docked, ${fmt(figures.scrollOff)} with drawing off`);
  console.log(`  Done to every change acknowledged after 100 strokes: ${fmt(figures.done)} (${figures.writes} requests after Done; aim ≤ 1.5 s)`);
}

/**
 * Where a stroke over `box` starts and each of its `moves` goes: across the box in a wave (straight when
 * `box.short`), or down it when `box.vertical`.
 */
function strokePoints(box, moves) {
  const from = box.vertical ? { x: box.x + box.width * 0.5, y: box.y + 5 } : { x: box.x + box.width * 0.1, y: box.y + box.height * 0.5 };
  const points = [from];
  for (let i = 1; i <= moves; i++) {
    const t = i / moves;
    const x = box.vertical ? from.x + 3 * Math.sin(i) : from.x + box.width * 0.8 * t;
    const y = box.vertical ? from.y + (box.height - 10) * t : from.y + (box.short ? 0 : 40 * Math.sin(i / 10));
    points.push({ x, y });
  }
  return points;
}

const readerQuery = (urls, accessToken) => new URLSearchParams({ modules: 'Drawing', token: accessToken, user: USER, bookId: BOOK, scale: '2', bytes: '1', file: `${urls.content}/fixtures/${FILE}` });
const scripting = (control) => ({
  script: (body) => control('/control/scripts', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) }),
  lastSeq: async () => Math.max(0, ...(await control('/control/requests?service=api')).map((request) => request.seq)),
  requestsSince: (since) => control(`/control/requests?service=api&since=${since}`),
});

if (values.only !== 'shell') {
  await inChromium(({ page, urls, control, accessToken, open, inPage }) =>
    measure('Chromium', {
      open: () => open(readerQuery(urls, accessToken)),
      inPage,
      stroke: async (box, moves, stepMs) => {
        const [from, ...rest] = strokePoints(box, moves);
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        for (const { x, y } of rest) {
          await page.mouse.move(x, y);
          await sleep(stepMs);
        }
        await page.mouse.up();
      },
      ...scripting(control),
    }),
  );
}
if (values.only !== 'chromium') {
  await inShell(({ shell, urls, control, accessToken, open, inPage }) =>
    measure('Real shell', {
      open: () => open(readerQuery(urls, accessToken)),
      inPage,
      // Each move is a real pointer move of the window, `stepMs` long.
      stroke: async (box, moves, stepMs) => {
        const [from, ...rest] = strokePoints(box, moves);
        const actions = shell.driver.actions({ async: true }).move({ x: Math.round(from.x), y: Math.round(from.y), origin: 'viewport' }).press();
        for (const { x, y } of rest) actions.move({ x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: Math.round(stepMs) });
        await actions.release().perform();
      },
      ...scripting(control),
    }),
  );
}
