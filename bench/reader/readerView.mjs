#!/usr/bin/env node
// Figures of reader view in the real program under Xvfb (after `make build`), on the developer reader
// page with a user allowed reader view:
//   - the 1,000-page PDF in the file cache: from a press of "Immersive Reader" to the page's text shown,
//     the first opening and the median of the later ones (each on a page further on, so none is loaded
//     before its opening);
//   - from the right arrow to the next page's text shown, over 50 turns: median and p95;
//   - the same page turns in the 120 KB EPUB novel (its pages made first).
// The servers take free ports, so it runs beside other work; give it a quiet machine for the figures.
//   node bench/reader/readerView.mjs [--openings 5] [--turns 50]
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { PAGE_ORIGIN } from '../../e2e/shell/harness.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { showReaderBars } from '../../e2e/shell/immersiveReader.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { median, percentile } from '../figures.mjs';
import { fixtureAddress, startShellWithCachedBooks } from './cachedBooks.mjs';

const { values } = parseArgs({ options: { openings: { type: 'string', default: '5' }, turns: { type: 'string', default: '50' } } });
const PDF = 'thousand-pages.pdf';
const EPUB = 'small-novel.epub';

const servers = await startLocalServers();
let shell;
try {
  shell = await startShellWithCachedBooks(servers, [PDF, EPUB]);
  const inPage = shell.valueInPage;
  const openBook = async (file, saved) => {
    const query = `loader=1&modules=Immersive&file=${encodeURIComponent(fixtureAddress(servers, file))}${saved ? `&saved=${saved}` : ''}`;
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${query}`);
    await showReaderBars(shell);
  };

  // From the press to the page's text in the column: the first block drawn, no page pending.
  const openReaderView = () =>
    inPage(async () => {
      const start = performance.now();
      document.querySelector('button[aria-label="Immersive Reader"]').click();
      const shown = () => document.querySelector('[data-testid="reader-view-book-text"] [data-block]');
      while (!shown()) await new Promise((wait) => requestAnimationFrame(wait));
      return performance.now() - start;
    });
  const closeReaderView = () =>
    inPage(async () => {
      document.querySelector('button[aria-label="Close Immersive Reader"]').click();
      while (document.querySelector('[data-testid="reader-view"]')) await new Promise((wait) => requestAnimationFrame(wait));
    });

  // From the right arrow in the text to the next page's text shown, one turn after the other.
  const turns = (count) =>
    inPage(
      (count) =>
        new Promise((done, fail) => {
          const times = [];
          const view = () => document.querySelector('[data-testid="reader-view"]');
          const text = document.querySelector('[data-testid="reader-view-book-text"]');
          const turn = () => {
            if (times.length >= count) return done(times);
            const target = Number(view().dataset.page) + 1;
            const start = performance.now();
            text.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true, cancelable: true }));
            const check = () => {
              if (performance.now() - start > 10_000) return fail(new Error(`page ${target} never showed`));
              const shown = Number(view().dataset.page) === target && !text.querySelector('[aria-busy="true"]') && text.querySelector('[data-block], [data-reader-flow] p, button');
              if (shown) {
                times.push(performance.now() - start);
                setTimeout(turn, 0);
              } else requestAnimationFrame(check);
            };
            requestAnimationFrame(check);
          };
          turn();
        }),
      count,
    );

  const openings = [];
  for (let i = 0; i < Number(values.openings); i++) {
    await openBook(PDF, String(100 + i * 150));
    await until('the first page drawn', () => inPage(() => !!document.querySelector('[data-pagenumber] .page[data-loaded="true"]')), 60_000);
    await sleep(500);
    openings.push(await openReaderView());
  }
  const pdfTurns = await turns(Number(values.turns));
  await closeReaderView();

  await openBook(EPUB);
  await until('the EPUB pages made', () => inPage(() => window.__LMF_READER_STORE__.getState().ReaderState.readerData.numPages > 100), 120_000);
  await sleep(500);
  await openReaderView();
  const epubTurns = await turns(Number(values.turns));

  const [first, ...later] = openings;
  const fixed = (ms) => ms.toFixed(1);
  console.log(`PDF, press of Immersive Reader to the page's text: first ${fixed(first)} ms, later median ${later.length ? fixed(median(later)) : '-'} ms (${openings.map(fixed).join(', ')}); aim ≤ 300 ms`);
  console.log(`PDF, right arrow to the next page's text: median ${fixed(median(pdfTurns))} ms, p95 ${fixed(percentile(pdfTurns, 95))} ms over ${pdfTurns.length} turns; aim ≤ 100 ms`);
  console.log(`EPUB, right arrow to the next page's text: median ${fixed(median(epubTurns))} ms, p95 ${fixed(percentile(epubTurns, 95))} ms over ${epubTurns.length} turns; aim ≤ 100 ms`);
} finally {
  await shell?.stop();
  await servers.stop();
}
