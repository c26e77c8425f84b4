#!/usr/bin/env node
// Figures of cloud editing and of the content manager's messages, against the local servers, in headless
// Chromium (the page in the shell double) and in the real shell under Xvfb (after `make build`):
//   - a teacher who knows 2,000 people opens the Edit dialog of a cloud of 500 members: from the press on
//     Edit to the member list painted (aim: at most 200 ms);
//   - Add Member in that dialog: from a keystroke in its search to the results painted, the search's
//     100 ms wait after the last keystroke included (aim: at most 250 ms);
//   - on the large library of bench/library.mjs (200 clouds, 5,000 items): from the content manager's
//     READY to the fourth message posted to it, and from a change of the store's books to their resend
//     (aim: at most 150 ms each). The change is a delta poll bringing one new book: in Chromium the
//     benchmark has the store poll; the shell's page keeps its store to itself, so there the window loses
//     and regains its focus with the poll's 5 minutes made 3 s, and the poll after the refresh that the
//     focus starts brings the book.
// Medians of the runs; a paint is the task after the next animation frame. The content manager is a stub
// in Chromium (answered by the benchmark); the shell's frame goes to the built-in host, which does not
// answer here, so there the frame's load event and READY are handed to the page as the frame and the
// content manager would send them (the messages are still serialised and posted, to an origin that drops
// them).
// The shell's page talks to the servers' default ports (4300-4302), which must be free.
//   node --import tsx bench/cloudEditing.mjs [--runs 5] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { startSignedIn, storedUser, withNativeHttp, withShellDouble } from '../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { until } from '../e2e/shell/until.mjs';
import { seedLargeLibrary, seedManyPeople, startServers } from '../servers/src/index.ts';
import { median } from './figures.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' }, only: { type: 'string' } } });
const runs = Number(values.runs);
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;
const TEACHER = 'tessa.morgan@riverbend.example';
const PEOPLE = { people: 2000, classSize: 500 };
const LIBRARY = { books: 5000, clouds: 200 };
const STUB = 'https://content-stub.lumenleaf-test.example';
const DEFAULT_CONTENT_ORIGIN = 'https://content-manager.lumenleaf.example';
const ms = (x) => `${x.toFixed(1)} ms`;

async function tokensOf(servers) {
  const answer = await fetch(`${servers.urls.control}/control/tokens`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: TEACHER }),
  });
  return (await answer.json()).result;
}

/** A new book of the teacher's own, which the next delta poll brings. */
async function addOwnBook(servers, token, title) {
  const made = await fetch(`${servers.urls.api}/api/lmf/v14/update/book/wc`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ title, type: 'EBook', cloudIds: [], downloadURI: `${servers.urls.content}/fixtures/reader-sample.pdf`, options: {} }),
  });
  if (!made.ok) throw new Error(`no new book: ${made.status}`);
}

// --- In the page (each function is sent to the page as its source) ---

// Opens the Edit dialog of the cloud `name` and answers the time from the press on Edit to the painted
// list of `rows` members; closes it again.
const editToList = ({ name, rows }) =>
  new Promise((done, fail) => {
    const paint = (then) => requestAnimationFrame(() => setTimeout(then, 0));
    const wait = (what, test, next, started = performance.now()) => {
      const found = test();
      if (found) return next(found);
      if (performance.now() - started > 20_000) return fail(new Error(`no ${what}`));
      setTimeout(() => wait(what, test, next, started), 5);
    };
    const trigger = document.querySelector(`button[aria-label="Actions for ${name}"]`);
    if (!trigger) return fail(new Error(`no actions for ${name}`));
    trigger.scrollIntoView({ block: 'center' });
    trigger.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0, pointerType: 'mouse' }));
    wait('Edit', () => [...document.querySelectorAll('[role=menuitem]')].find((item) => item.textContent === 'Edit'), (edit) => {
      const started = performance.now();
      edit.click();
      // The list draws the rows in view; each knows the length of the whole list.
      const listed = () => document.querySelector('[role=dialog] ul[aria-label="Members"] li')?.getAttribute('aria-setsize') === String(rows);
      wait('member list', listed, () => paint(() => done(performance.now() - started)));
    });
  });

// In the open Edit dialog: opens Add Member, types `query` in one keystroke, answers the time to the
// painted results.
const keystrokeToResults = ({ query }) =>
  new Promise((done, fail) => {
    const paint = (then) => requestAnimationFrame(() => setTimeout(then, 0));
    const dialog = document.querySelector('[role=dialog]');
    const open = [...dialog.querySelectorAll('button')].find((button) => button.textContent === 'Add Member');
    if (open.getAttribute('aria-expanded') !== 'true') open.click();
    const size = () => Number(dialog.querySelector('ul[aria-label="People to add"] li')?.getAttribute('aria-setsize') ?? 0);
    const settle = (since = performance.now()) => {
      if (size() === 0) {
        if (performance.now() - since > 20_000) return fail(new Error('no people to add'));
        return setTimeout(() => settle(since), 5);
      }
      const field = dialog.querySelector('input[type=search]');
      const before = size();
      const observer = new MutationObserver(() => {
        if (size() === before) return;
        observer.disconnect();
        paint(() => done({ ms: performance.now() - started, from: before, to: size() }));
      });
      observer.observe(dialog, { subtree: true, childList: true, attributes: true, attributeFilter: ['aria-setsize'] });
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      const started = performance.now();
      setValue.call(field, query);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    paint(() => settle());
  });

// Closes the open dialog (its form unchanged).
const closeDialog = () =>
  new Promise((done) => {
    const dialog = document.querySelector('[role=dialog]');
    [...dialog.querySelectorAll('button')].find((button) => button.textContent === 'Cancel').click();
    const gone = () => (document.querySelector('[role=dialog]') ? setTimeout(gone, 5) : done(true));
    gone();
  });

// Goes to /content inside the page, waits for its frame, hands it READY from `origin` and answers the
// time from READY to the fourth message posted.
const readyToMessages = ({ origin, handLoad = false }) =>
  new Promise((done, fail) => {
    performance.clearMarks('lmf-content-ready');
    performance.clearMarks('lmf-content-sent');
    history.pushState({}, '', '/content');
    dispatchEvent(new PopStateEvent('popstate'));
    const loaded = (started = performance.now()) => {
      const frame = document.querySelector('iframe[title="Content manager"]');
      if (frame && handLoad) frame.dispatchEvent(new Event('load'));
      if (!frame || document.querySelector('[data-testid=content-loading]')) {
        if (performance.now() - started > 30_000) return fail(new Error('the frame did not load'));
        return setTimeout(() => loaded(started), 10);
      }
      const data = btoa(JSON.stringify({ type: 'READY', payload: { component: 'CONTENT' } }));
      dispatchEvent(new MessageEvent('message', { origin, data }));
      const sent = (since = performance.now()) => {
        const marks = performance.getEntriesByName('lmf-content-sent');
        const [ready] = performance.getEntriesByName('lmf-content-ready');
        if (ready && marks.length >= 4) return done(marks[3].startTime - ready.startTime);
        if (performance.now() - since > 30_000) return fail(new Error(`${marks.length} messages posted`));
        setTimeout(() => sent(since), 5);
      };
      sent();
    };
    loaded();
  });

// Answers the time from the store's latest change of books (one after `after`) to their resend, once
// both have come.
const booksResent = ({ after = -1 } = {}) =>
  new Promise((done, fail) => {
    const look = (started = performance.now()) => {
      const changed = performance.getEntriesByName('lmf-books-changed').find((mark) => mark.startTime > after);
      const resent = performance.getEntriesByName('lmf-content-sent').find((mark) => mark.detail === 'BOOKS_STATE_UPDATE' && changed && mark.startTime > changed.startTime);
      if (resent) {
        window.restoreInterval?.();
        return done(resent.startTime - changed.startTime);
      }
      if (performance.now() - started > 30_000) return fail(new Error('the books were not resent'));
      setTimeout(() => look(started), 10);
    };
    look();
  });

// The window loses and regains its focus, the delta poll's interval made `everyMs`; answers when the
// refresh that the focus starts has changed the books (the time of that change).
const quickPollAfterFocus = ({ everyMs }) =>
  new Promise((done, fail) => {
    // Every answer of a load moves the poll's stamp and starts its interval again, so the shorter one
    // holds until the books have been resent.
    const setInterval = window.setInterval;
    window.restoreInterval = () => (window.setInterval = setInterval);
    window.setInterval = (fn, delay, ...rest) => setInterval(fn, delay >= 60_000 ? everyMs : delay, ...rest);
    const before = performance.getEntriesByName('lmf-books-changed')[0]?.startTime ?? -1;
    // Apart, so that the page sees the focus go and come back rather than both at once.
    dispatchEvent(new Event('blur'));
    setTimeout(() => dispatchEvent(new Event('focus')), 100);
    const look = (since = performance.now()) => {
      const [changed] = performance.getEntriesByName('lmf-books-changed');
      if (changed && changed.startTime > before) return done(changed.startTime);
      if (performance.now() - since > 60_000) return fail(new Error('the refresh changed no books'));
      setTimeout(() => look(since), 20);
    };
    look();
  });

// The library page again, for the next visit of /content.
const backToLibrary = () =>
  new Promise((done) => {
    history.pushState({}, '', '/');
    dispatchEvent(new PopStateEvent('popstate'));
    const shown = () => ([...document.querySelectorAll('h1')].some((h) => h.textContent === 'My clouds') ? done(true) : setTimeout(shown, 10));
    shown();
  });

// --- Figures ---

function report(where, found) {
  console.log(`${where}:`);
  console.log(`  Edit of a 500-member cloud, press to list painted: ${ms(median(found.edit))} (median of ${found.edit.length}: ${found.edit.map(ms).join(', ')}; aim 200 ms)`);
  console.log(`  Add Member, keystroke to results painted: ${ms(median(found.keystroke))} (median of ${found.keystroke.length}: ${found.keystroke.map(ms).join(', ')}; aim 250 ms)`);
  console.log(`  content manager, READY to the four messages posted: ${ms(median(found.ready))} (median of ${found.ready.length}: ${found.ready.map(ms).join(', ')}; aim 150 ms)`);
  console.log(`  content manager, books changed to resent: ${ms(median(found.resend))} (median of ${found.resend.length}: ${found.resend.map(ms).join(', ')}; aim 150 ms)`);
}
const fresh = () => ({ edit: [], keystroke: [], ready: [], resend: [] });

/** The page's side of a run in either browser: `run(fn, arg)` evaluates `fn` in the page. */
async function editing(run, found) {
  for (let i = 0; i < runs; i++) {
    found.edit.push(await run(editToList, { name: 'Big class', rows: PEOPLE.classSize + 2 }));
    const typed = await run(keystrokeToResults, { query: `Student${100 + i}` });
    found.keystroke.push(typed.ms);
    await run(closeDialog);
  }
}

async function inChromium() {
  const found = fresh();
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  const open = async (servers) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.route(`${STUB}/**`, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><p>Content manager stub</p>' }));
    const page = await context.newPage();
    await page.addInitScript((host) => {
      window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, CONTENT_APP_HOST: host, EXPOSE_STORE: '1' };
    }, STUB);
    await withShellDouble(page);
    // The API's requests leave through the shell double's HTTP road, as in the page tests.
    await withNativeHttp(page);
    await startSignedIn(page, { signIn: () => tokensOf(servers) }, TEACHER);
    await page.goto(`${servers.urls.page}/`);
    await page.getByRole('heading', { name: 'My clouds' }).waitFor({ timeout: 60_000 });
    return { context, page, run: (fn, arg) => page.evaluate(fn, arg) };
  };
  try {
    let servers = await startServers({ pageDir });
    try {
      seedManyPeople(servers.db, PEOPLE);
      const { context, run } = await open(servers);
      await editing(run, found);
      await context.close();
    } finally {
      await servers.stop();
    }
    servers = await startServers({ pageDir });
    try {
      seedLargeLibrary(servers.db, servers.urls.content, LIBRARY);
      const { context, page, run } = await open(servers);
      const token = (await tokensOf(servers)).accessToken;
      for (let i = 0; i < runs; i++) {
        found.ready.push(await run(readyToMessages, { origin: STUB }));
        await addOwnBook(servers, token, `Delta book ${i}`);
        await page.evaluate(async () => {
          const { store, actions } = window.__LMF_STORE__;
          await store.dispatch(actions.applicationActions.asyncActions.getDeltaAll({}));
        });
        found.resend.push(await run(booksResent));
        await run(backToLibrary);
      }
      await context.close();
    } finally {
      await servers.stop();
    }
  } finally {
    await browser.close();
  }
  report('Chromium', found);
}

async function inShell() {
  const found = fresh();
  const signedIn = async (servers) => {
    const shell = await startShell();
    await shell.driver.manage().setTimeouts({ script: 120_000 });
    await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), storedUser(await tokensOf(servers)));
    await shell.driver.get(`${PAGE_ORIGIN}/`);
    const run = shell.valueInPage;
    // The page may load again on its way in (the sign-in restored), which ends a script waiting in it.
    const shown = () => [...document.querySelectorAll('h1')].some((h) => h.textContent === 'My clouds');
    await until('the library', async () => (await shell.inPage(shown).catch(() => ({ value: false }))).value, 60_000);
    return { shell, run };
  };
  let servers = await startServers({ fixedPorts: true });
  try {
    seedManyPeople(servers.db, PEOPLE);
    const { shell, run } = await signedIn(servers);
    try {
      await editing(run, found);
    } finally {
      await shell.stop();
    }
  } finally {
    await servers.stop();
  }
  servers = await startServers({ fixedPorts: true });
  try {
    seedLargeLibrary(servers.db, servers.urls.content, LIBRARY);
    const { shell, run } = await signedIn(servers);
    const token = (await tokensOf(servers)).accessToken;
    try {
      for (let i = 0; i < runs; i++) {
        found.ready.push(await run(readyToMessages, { origin: DEFAULT_CONTENT_ORIGIN, handLoad: true }));
        const refreshed = await run(quickPollAfterFocus, { everyMs: 3000 });
        await addOwnBook(servers, token, `Delta book ${i}`);
        found.resend.push(await run(booksResent, { after: refreshed }));
        await run(backToLibrary);
      }
    } finally {
      await shell.stop();
    }
  } finally {
    await servers.stop();
  }
  report('Real shell (WebKitGTK under Xvfb)', found);
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
