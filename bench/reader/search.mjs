#!/usr/bin/env node
// In-book search in the real shell under Xvfb (after `make build`), on the 1,000-page PDF read from the
// file cache by the developer reader page: from the end of the typing delay (200 ms after the query is
// set) to the first match highlighted on the page shown, and to the final count (every page searched),
// with the frame times meanwhile. Each run searches a word of every page ("Page") and then one of a
// few pages' paragraphs ("heron").
//   node bench/reader/search.mjs [--runs 5]
// Aims: first match ≤ 0.5 s, final count ≤ 5 s, frame times p95 ≤ 50 ms.
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { median, percentile } from '../figures.mjs';
import { openCachedPdf, startShellWithCachedBooks } from './cachedBooks.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' } } });
const FILE = 'thousand-pages.pdf';
const SEARCH_DELAY = 200;

const servers = await startLocalServers();
let shell;
try {
  shell = await startShellWithCachedBooks(servers, [FILE]);
  await openCachedPdf(shell, servers, FILE);
  await sleep(1000);

  const searchOnce = (query) =>
    shell.inPage(
      (query, delay) =>
        new Promise((done) => {
          const store = window.__LMF_READER_STORE__;
          // The last run's search closed as a reader closes it, which forgets its matches too.
          document.querySelector('button[aria-label="Close search"]')?.click();
          // The window is too narrow to pin the bars: the search bar shows in the top bar once it is out.
          store.dispatch({ type: 'application/updateApplication', payload: { toolbarsOpen: true } });
          const frames = [];
          let last = performance.now();
          let running = true;
          const frame = (now) => {
            frames.push(now - last);
            last = now;
            if (running) requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
          store.dispatch({ type: 'search/setOpen', payload: true });
          const set = performance.now();
          store.dispatch({ type: 'search/setSearchQuery', payload: query });
          const start = set + delay;
          let first;
          const check = () => {
            const now = performance.now();
            const cell = [...document.querySelectorAll('[data-pagenumber]')].find((c) => {
              const box = c.getBoundingClientRect();
              return box.left <= innerWidth / 2 && box.right >= innerWidth / 2;
            });
            if (first === undefined && cell?.querySelector('.textLayer .highlight.selected')) first = now - start;
            const status = document.querySelector('[role="search"] [role="status"]')?.textContent ?? '';
            const total = /of (\d+)$/.exec(status)?.[1];
            const pending = document.querySelector('[role="search"] [aria-label="Searching"]');
            if (first !== undefined && total && !pending && window.__lmfSearchSettled?.(Number(total))) {
              running = false;
              return done({ first, final: now - start, total: Number(total), frames });
            }
            if (now - start > 25000) {
              running = false;
              return done({ first, final: undefined, status, frames });
            }
            setTimeout(check, 5);
          };
          // The final count is the one that no longer grows: the engine reports its count page by page.
          let seen = -1;
          let since = 0;
          window.__lmfSearchSettled = (total) => {
            if (total !== seen) {
              seen = total;
              since = performance.now();
              return false;
            }
            return performance.now() - since > 300;
          };
          check();
        }),
      query,
      SEARCH_DELAY,
    );

  const closed = () =>
    until('the last search closed', async () => (await shell.inPage(() => !document.querySelector('.textLayer .highlight') && !document.querySelector('[role="search"]'))).value);

  for (const query of ['Page', 'heron']) {
    const firsts = [];
    const finals = [];
    const frames = [];
    let total;
    for (let run = 0; run < Number(values.runs); run++) {
      const { value, ok, error } = await searchOnce(query);
      if (!ok) throw new Error(error);
      if (value.final === undefined) throw new Error(`the search for "${query}" never settled: ${value.status}`);
      firsts.push(value.first);
      // The count has to hold for 300 ms before it counts as final; that wait is not the search's.
      finals.push(value.final - 300);
      frames.push(...value.frames);
      total = value.total;
      await shell.inPage(() => document.querySelector('button[aria-label="Close search"]')?.click());
      await closed();
      await sleep(500);
    }
    console.log(
      `"${query}" (${total} matches): first match on the page shown median ${median(firsts).toFixed(0)} ms (slowest ${Math.max(...firsts).toFixed(0)}), ` +
        `final count median ${median(finals).toFixed(0)} ms (slowest ${Math.max(...finals).toFixed(0)}), frame times p95 ${percentile(frames, 95).toFixed(1)} ms over ${frames.length} frames`,
    );
  }
} finally {
  await shell?.stop();
  await servers.stop();
}
