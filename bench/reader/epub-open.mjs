#!/usr/bin/env node
// Figures of an EPUB's first opening on a device, in headless Chromium and in the real shell under Xvfb
// (after `make build`): Ava, signed in, opens a book of her own that no one has opened before (no stored
// pages, not in the file cache) by a route change inside the page, as a tap on the book does. Two books
// of prose: one of about 120 KB (24 chapters, some 380 pages) and one of about 2 MB (80 chapters, some
// 7,400 pages). For each, the median over the runs of:
//   - from the route change to the first page drawn (the viewer's mark "lmf-epub-shown");
//   - from the route change to the book's pages known and its page count in the store ("lmf-epub-pages").
// Both include the book's download and the reader page's load of the user's app states.
// The shell's page talks to the servers' default ports (4300-4302), which must be free.
//   node --import tsx bench/reader/epub-open.mjs [--runs 3] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { storedUser } from '../../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { startServers } from '../../servers/src/index.ts';
import { median } from '../figures.mjs';
import { signInOnForm } from '../libraryPage.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '3' }, only: { type: 'string' } } });
const runs = Number(values.runs);
const BOOKS = [
  { file: 'small-novel.epub', what: 'about 120 KB' },
  { file: 'large-novel.epub', what: 'about 2 MB' },
];
const AVA = 'ava.patel@riverbend.example';
const ms = (x) => `${Math.round(x)} ms`;

async function control(servers, path, body) {
  const answer = await fetch(`${servers.urls.control}${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`control ${path}: ${answer.status}`);
  return (await answer.json()).result;
}

/**
 * A new book of Ava's own for every run and book, each file at an address of its own, so that every
 * opening is a first one: nothing stored with the book, nothing in the file cache.
 */
async function newBooks(servers) {
  // The content service makes a test book on its first request, which would count as a slow download.
  for (const { file } of BOOKS) await (await fetch(`${servers.urls.content}/fixtures/${file}`)).arrayBuffer();
  const { accessToken } = await control(servers, '/control/tokens', { email: AVA });
  const books = [];
  for (let run = 0; run < runs; run++) {
    for (const { file } of BOOKS) {
      const made = await fetch(`${servers.urls.api}/api/lmf/v14/update/book/wc`, {
        method: 'POST',
        headers: { authorization: `Bearer ${accessToken}`, 'content-type': 'application/json' },
        body: JSON.stringify({
          title: `${file} ${run + 1}`,
          type: 'EBook',
          cloudIds: [],
          downloadURI: `${servers.urls.content}/fixtures/${file}?copy=${Date.now()}-${run}`,
          options: { printable: false, comments: false },
        }),
      });
      books.push({ file, id: (await made.json()).result.id });
    }
  }
  return books;
}

// In the page: a route change to the book, timed to the viewer's marks.
const openTimed = (path) =>
  new Promise((done, fail) => {
    for (const name of ['lmf-epub-shown', 'lmf-epub-pages']) performance.clearMarks(name);
    const start = performance.now();
    history.pushState({}, '', path);
    dispatchEvent(new PopStateEvent('popstate'));
    const look = () => {
      const [shown] = performance.getEntriesByName('lmf-epub-shown');
      const [pages] = performance.getEntriesByName('lmf-epub-pages');
      if (shown && pages) return done({ shown: shown.startTime - start, pages: pages.startTime - start });
      if (document.body.innerText.includes('Could not')) return fail(new Error(document.body.innerText.slice(0, 200)));
      if (performance.now() - start > 120_000) return fail(new Error(`no marks: shown ${!!shown}, pages ${!!pages}`));
      setTimeout(look, 5);
    };
    look();
  });

// In the page: back to the library, once the reader has gone.
const backToLibrary = () =>
  new Promise((done) => {
    history.pushState({}, '', '/');
    dispatchEvent(new PopStateEvent('popstate'));
    const look = () => (document.querySelector('[data-testid="epub-viewer"]') ? setTimeout(look, 20) : setTimeout(done, 500));
    look();
  });

function report(where, timings) {
  console.log(`${where}:`);
  for (const { file, what } of BOOKS) {
    const mine = timings.filter((t) => t.file === file);
    const shown = mine.map((t) => t.shown);
    const pages = mine.map((t) => t.pages);
    console.log(
      `  ${file} (${what}): route change to the first page shown ${ms(median(shown))}, to the page count known ${ms(median(pages))}` +
        ` (median of ${mine.length}: ${shown.map(ms).join(', ')} / ${pages.map(ms).join(', ')})`,
    );
  }
}

async function inChromium() {
  const pageDir = new URL('../../apps/reader-wrapper/dist', import.meta.url).pathname;
  const servers = await startServers({ pageDir });
  try {
    const books = await newBooks(servers);
    const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
    try {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
      // Outside the shell the page signs in on the accounts server's own form.
      await signInOnForm(page, servers, AVA);
      await page.locator('[data-testid=signed-in-user]', { hasText: 'Ava Patel' }).waitFor({ state: 'attached', timeout: 60_000 });
      await page.waitForTimeout(2000);
      const timings = [];
      for (const { file, id } of books) {
        timings.push({ file, ...(await page.evaluate(openTimed, `/read/own/${id}`)) });
        await page.evaluate(backToLibrary);
      }
      report('Chromium', timings);
    } finally {
      await browser.close();
    }
  } finally {
    await servers.stop();
  }
}

async function inShell() {
  const servers = await startServers({ fixedPorts: true });
  const shell = await startShell();
  try {
    const books = await newBooks(servers);
    await shell.driver.manage().setTimeouts({ script: 180_000 });
    const user = storedUser(await control(servers, '/control/tokens', { email: AVA }));
    // The first start shows the sign-in gate; the next load of the page starts signed in.
    await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), user);
    await shell.driver.get(`${PAGE_ORIGIN}/`);
    for (let i = 0; !(await shell.inPage(() => document.querySelector('[data-testid=signed-in-user]')?.textContent === 'Ava Patel')).value; i++) {
      if (i > 600) throw new Error('the library did not show signed in');
      await new Promise((wait) => setTimeout(wait, 100));
    }
    await new Promise((wait) => setTimeout(wait, 2000));
    const timings = [];
    for (const { file, id } of books) {
      const opened = await shell.inPage(openTimed, `/read/own/${id}`);
      if (!opened.ok) throw new Error(opened.error);
      timings.push({ file, ...opened.value });
      await shell.inPage(backToLibrary);
    }
    report('Real shell (WebKitGTK under Xvfb)', timings);
  } finally {
    await shell.stop();
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
