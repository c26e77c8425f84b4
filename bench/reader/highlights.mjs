#!/usr/bin/env node
// Figures of highlights in the real program under Xvfb (after `make build`), on the developer reader
// page with the 1,000-page PDF read from the file cache, once with 5,000 text highlights in its store
// (five on each page's paragraph line, as a reader's own would lie on the words) and once with none,
// in turns in the same run (A B A B ...) so a busy moment of the machine falls on both alike:
//   - from the end of a mouse selection (the button's release, a real drag over a page's heading) to
//     the highlight card shown: the card in the page and the frame after painted; aim ≤ 100 ms;
//   - page turns (bench/pdfPageTurns.mjs): p95 with the highlights next to the same book without; aim
//     within 10 %.
// The card waits a fixed 30 ms after the release for the web view to finish its selection: that share
// of its time is printed apart. The servers take free ports, so it runs beside other work; give it a
// quiet machine for the figures.
//   node bench/reader/highlights.mjs [--rounds 4] [--turns 50] [--selections 5]
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { drag } from '../../e2e/shell/pointer.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { inTurns, listMs, loadNote, median, percentile } from '../figures.mjs';
import { pdfPageTurns } from '../pdfPageTurns.mjs';
import { openCachedPdf, startShellWithCachedBooks } from './cachedBooks.mjs';

const { values } = parseArgs({
  options: { rounds: { type: 'string', default: '4' }, turns: { type: 'string', default: '50' }, selections: { type: 'string', default: '5' } },
});
const FILE = 'thousand-pages.pdf';
const PAGES = 1000;
const PER_PAGE = 5;
const SETTLE_MS = 30;

const servers = await startLocalServers();
let shell;
try {
  shell = await startShellWithCachedBooks(servers, [FILE]);
  const inPage = shell.valueInPage;
  await openCachedPdf(shell, servers, FILE);
  await sleep(1000);

  // The paragraph line of page 1 at zoom 1, relative to its text layer: every page has its line there.
  const line = await inPage(() => {
    const layer = document.querySelector('[data-pagenumber="1"] .textLayer');
    const spans = [...layer.querySelectorAll('span')].filter((span) => !/^Page \d+$/.test(span.textContent.trim()));
    const scale = window.__LMF_READER_STORE__.getState().PDFState.scale || 1;
    const origin = layer.getBoundingClientRect();
    const boxes = spans.map((span) => span.getBoundingClientRect()).filter((box) => box.width > 0);
    const left = Math.min(...boxes.map((box) => box.left));
    const top = Math.min(...boxes.map((box) => box.top));
    const right = Math.max(...boxes.map((box) => box.right));
    const bottom = Math.max(...boxes.map((box) => box.bottom));
    return { x: (left - origin.left) / scale, y: (top - origin.top) / scale, width: (right - left) / scale, height: (bottom - top) / scale };
  });
  const colours = ['#FFF100', '#00D084', '#8ED1FC', '#F78DA7', '#FF6900'];
  const at = new Date().toISOString();
  const highlights = [];
  for (let page = 1; page <= PAGES; page++) {
    for (let i = 0; i < PER_PAGE; i++) {
      const width = line.width / PER_PAGE - 4;
      const x = line.x + (i * line.width) / PER_PAGE;
      const rect = { x, y: line.y, left: x, top: line.y, right: x + width, bottom: line.y + line.height, width, height: line.height };
      const id = (page * PER_PAGE + i).toString(16).padStart(24, '0');
      highlights.push({
        id, type: 'Text', bookType: 'PDF', book: 'harness-book', author: 'bench-reader', color: colours[i], text: i % 2 ? `A note on page ${page}` : '',
        selectedText: `words ${i + 1}`, location: { pageNumber: page }, data: { rects: [rect] }, version: '2', tags: [], visibleInClouds: [], visibleToUsers: [],
        deleted: false, created: at, updated: at, clientCreated: at, clientUpdated: at,
      });
    }
  }
  const putHighlights = (list) =>
    inPage((list) => {
      const store = window.__LMF_READER_STORE__;
      store.dispatch({ type: 'annotations/clearAnnotations' });
      if (list.length) store.dispatch({ type: 'annotations/deltaAnnotations', payload: list });
      return store.getState().AnnotationsState.annotations.length;
    }, list);

  // The release of the button and the card's coming, as the page sees them.
  await inPage((settle) => {
    const painted = (then) => requestAnimationFrame(() => { const channel = new MessageChannel(); channel.port1.onmessage = then; channel.port2.postMessage(null); });
    window.__benchCard = [];
    document.addEventListener('pointerup', (up) => {
      const start = up.timeStamp > 0 && up.timeStamp <= performance.now() ? up.timeStamp : performance.now();
      const seen = {};
      const watch = new MutationObserver(() => {
        if (seen.inPage === undefined && document.querySelector('#annotation-popover[aria-label="Highlight the selected text"]')) {
          seen.inPage = performance.now() - start;
          watch.disconnect();
          painted(() => window.__benchCard.push({ ...seen, shown: performance.now() - start, settle }));
        }
      });
      watch.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['aria-label'] });
      setTimeout(() => watch.disconnect(), 5000);
    }, true);
  }, SETTLE_MS);

  // A real drag over the heading of the page in the middle of the view, then the card shut by Escape.
  const selectOnce = async () => {
    const heading = await inPage(() => {
      const cell = [...document.querySelectorAll('[data-pagenumber]')].find((c) => {
        const box = c.getBoundingClientRect();
        return box.left <= innerWidth / 2 && box.right >= innerWidth / 2;
      });
      const span = [...cell.querySelectorAll('.textLayer span')].find((s) => /^Page \d+$/.test(s.textContent.trim()));
      const box = span.getBoundingClientRect();
      return { x: box.left, y: box.top + box.height / 2, width: box.width };
    });
    const before = await inPage(() => window.__benchCard.length);
    await drag(shell, { x: heading.x + 2, y: heading.y }, { x: heading.x + heading.width * 0.9, y: heading.y }, 200);
    await until('the card', () => inPage((before) => window.__benchCard.length > before, before), 10_000);
    const timing = await inPage(() => window.__benchCard.at(-1));
    await inPage(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      getSelection()?.removeAllRanges();
    });
    await until('the card closed', () => inPage(() => !document.querySelector('#annotation-popover')), 10_000);
    return timing;
  };

  const condition = (list) => async () => {
    const stored = await putHighlights(list);
    if (stored !== list.length) throw new Error(`the store holds ${stored} highlights, not ${list.length}`);
    await sleep(1000);
    const cards = [];
    for (let i = 0; i < Number(values.selections); i++) cards.push(await selectOnce());
    const turns = await pdfPageTurns(shell, Number(values.turns));
    return { cards, turns };
  };
  const figures = await inTurns(Number(values.rounds), { highlights: condition(highlights), bare: condition([]) });

  const fixed = (ms) => ms.toFixed(1);
  console.log(`${FILE}, ${highlights.length} highlights (${PER_PAGE} a page) against none, ${values.rounds} rounds in turns; ${loadNote()}`);
  for (const [name, runs] of Object.entries(figures)) {
    const cards = runs.flatMap((run) => run.cards);
    const turns = runs.flatMap((run) => run.turns);
    console.log(
      `${name === 'bare' ? 'no highlights  ' : `${highlights.length} highlights`}: selection end to card shown median ${fixed(median(cards.map((c) => c.shown)))} ms, ` +
        `slowest ${fixed(Math.max(...cards.map((c) => c.shown)))} ms [${listMs(cards.map((c) => c.shown))}] (in the page after ${fixed(median(cards.map((c) => c.inPage)))} ms, of it ${SETTLE_MS} ms the settle wait); ` +
        `page turn median ${fixed(median(turns))} ms, p95 ${fixed(percentile(turns, 95))} ms over ${turns.length} turns`,
    );
  }
  const p95 = (name) => percentile(figures[name].flatMap((run) => run.turns), 95);
  console.log(`page-turn p95 with highlights / without: ${(p95('highlights') / p95('bare')).toFixed(2)} (aim ≤ 1.10); card aim ≤ 100 ms`);
} finally {
  await shell?.stop();
  await servers.stop();
}
