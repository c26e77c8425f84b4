#!/usr/bin/env node
// Figures of the upload wizard, against the local servers, in headless Chromium (the page in the shell
// double) and in the real shell under Xvfb (after `make build`):
//   - the thumbnail step on the 1,000-page fixture PDF: from entering the step (the press on Next) to the
//     current page's picture (aim: at most 1 s); the most pages drawn at once while walking 100 pages on
//     (aim: never more than 9); the web memory after those 100 pages next to after the first (aim: at
//     most 1.5 ×). Chromium's figure is the JavaScript heap after a collection (the pictures are data
//     URLs held there); the shell's the web process's resident memory.
//   - in the real shell, a 150 MB video through the wizard: from the press on Submit to the item listed,
//     next to curl posting the same form to the same address, and the peak resident memory growth of the
//     web and the shell processes during it (aims: at most 2 × curl's time, and 1.5 × the file).
// Medians of the runs. The shell's page talks to the servers' default ports (4300-4302), which must be
// free: run it inside a private network namespace like the tests.
//   node --import tsx bench/ownContent.mjs [--runs 3] [--only chromium|shell|video] [--megabytes 150]
import { execFile } from 'node:child_process';
import { randomFillSync } from 'node:crypto';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { chromium } from 'playwright-core';
import { By } from 'selenium-webdriver';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { startSignedIn, storedUser, withFileCache, withNativeHttp, withShellDouble } from '../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { until } from '../e2e/shell/until.mjs';
import { startServers } from '../servers/src/index.ts';
import { childNamed, median, memoryOf } from './figures.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '3' }, only: { type: 'string' }, megabytes: { type: 'string', default: '150' } } });
const runs = Number(values.runs);
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;
const TEACHER = 'tessa.morgan@riverbend.example';
const WALK = 100;
const folder = mkdtempSync(join(tmpdir(), 'lmf-own-content-bench-'));
const mb = (n) => `${(n / 1e6).toFixed(1)} MB`;

async function tokensOf(servers) {
  const answer = await fetch(`${servers.urls.control}/control/tokens`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: TEACHER }) });
  return (await answer.json()).result;
}

async function longPdfFile(servers) {
  const file = join(folder, 'thousand pages.pdf');
  writeFileSync(file, Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/thousand-pages.pdf`)).arrayBuffer()));
  return file;
}

// --- In the page (each function is sent to the page as its source) ---

/** Opens the wizard from Year 9 English and chooses a type; the caller then picks the file. */
function openWizard(type) {
  const button = (name, within = document) => [...within.querySelectorAll('button')].find((b) => b.textContent.trim() === name);
  button('Add content', document.querySelector('section[aria-label="Year 9 English"]')).click();
  return new Promise((done) => {
    const choose = () => {
      const chosen = button(type, document.querySelector('[role=dialog]') ?? document.body);
      if (!chosen) return requestAnimationFrame(choose);
      chosen.click();
      done(true);
    };
    choose();
  });
}

/** Presses Next with the file picked and waits for the first page's picture; answers the milliseconds. */
function enterThumbnails() {
  const next = [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.trim() === 'Next');
  const begun = performance.now();
  next.click();
  return new Promise((done) => {
    const look = () => {
      const picture = document.querySelector('[role=dialog] img[alt="Page 1"]');
      if (picture?.src.startsWith('data:')) return done(performance.now() - begun);
      requestAnimationFrame(look);
    };
    look();
  });
}

/** Walks `count` pages on, each once its picture is drawn; answers the most pages drawn at any moment. */
function walkPages(count) {
  const pages = document.querySelector('[role=dialog] [aria-label="Pages"]');
  let most = Number(pages.dataset.drawnPages);
  const watcher = new MutationObserver(() => (most = Math.max(most, Number(pages.dataset.drawnPages))));
  watcher.observe(pages, { attributes: true, attributeFilter: ['data-drawn-pages'] });
  return new Promise((done) => {
    let step = 0;
    const onward = () => {
      if (step === count) {
        watcher.disconnect();
        return done(most);
      }
      step++;
      pages.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
      const wanted = String(step + 1);
      const drawn = () => {
        const current = pages.dataset.currentPage === wanted && document.querySelector(`[role=dialog] img[alt="Page ${wanted}"]`)?.src.startsWith('data:');
        if (current) onward();
        else requestAnimationFrame(drawn);
      };
      drawn();
    };
    onward();
  });
}

/** Closes the wizard without asking, ready for the next run. */
function closeWizard() {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  return new Promise((done) => {
    const close = () => {
      const anyway = [...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent.trim() === 'Close anyway');
      if (anyway) {
        anyway.click();
        return done(true);
      }
      if (!document.querySelector('[role=dialog]')) return done(true);
      requestAnimationFrame(close);
    };
    close();
  });
}

function report(where, found) {
  console.log(`${where}, the 1,000-page PDF, median of ${found.enter.length}:`);
  console.log(`  entering the thumbnail step to the first page's picture: ${median(found.enter).toFixed(0)} ms (aim ≤ 1000 ms)`);
  console.log(`  most pages drawn at once over ${WALK} pages: ${Math.max(...found.most)} (aim ≤ 9)`);
  const ratio = median(found.after.map((after, i) => after / found.first[i]));
  console.log(`  web memory after the first page ${mb(median(found.first))}, after ${WALK} pages ${mb(median(found.after))}: ${ratio.toFixed(2)} × (aim ≤ 1.5 ×)`);
}

async function inChromium() {
  const found = { enter: [], most: [], first: [], after: [] };
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  const servers = await startServers({ pageDir });
  try {
    const file = await longPdfFile(servers);
    const client = { signIn: async () => tokensOf(servers) };
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      const page = await context.newPage();
      // tsx names the harness's functions with a helper of its own, which the page needs too.
      await page.addInitScript('window.__name = (target) => target;');
      await withShellDouble(page);
      await withNativeHttp(page);
      await withFileCache(page);
      await startSignedIn(page, client, TEACHER);
      await page.goto(`${servers.urls.page}/`);
      await page.getByRole('heading', { name: 'My clouds' }).waitFor({ timeout: 60_000 }).catch(async (error) => {
        console.error(page.url(), await page.locator('body').innerText());
        throw error;
      });
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const heap = async () => {
        await cdp.send('HeapProfiler.collectGarbage');
        const { metrics } = await cdp.send('Performance.getMetrics');
        return metrics.find((metric) => metric.name === 'JSHeapUsedSize').value;
      };
      await page.evaluate(openWizard, 'PDF / EPUB');
      await page.locator('[role=dialog] input[type=file]').setInputFiles(file);
      found.enter.push(await page.evaluate(enterThumbnails));
      found.first.push(await heap());
      found.most.push(await page.evaluate(walkPages, WALK));
      found.after.push(await heap());
      await context.close();
    }
  } finally {
    await servers.stop();
    await browser.close();
  }
  report('Chromium', found);
}

/** The real shell signed in as the teacher, on the library. */
async function signedInShell(servers) {
  const shell = await startShell();
  await shell.driver.manage().setTimeouts({ script: 300_000 });
  await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), storedUser(await tokensOf(servers)));
  await shell.driver.get(`${PAGE_ORIGIN}/`);
  const shown = () => !!document.querySelector('section[aria-label="Year 9 English"]');
  await until('the library', async () => (await shell.inPage(shown).catch(() => ({ value: false }))).value, 60_000);
  const run = shell.valueInPage;
  return { shell, run };
}

/** Takes the wizard from the thumbnail step to the last one, the agreement ticked. */
function toAgreement() {
  const press = (name) => [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.trim() === name)?.click();
  return new Promise((done) => {
    const steps = ['Upload Content', 'Select Thumbnail', 'Content Details', 'Select Clouds'];
    const onward = () => {
      const title = document.querySelector('[role=dialog] h2')?.textContent;
      if (title === 'Terms and Conditions') {
        document.querySelector('[role=dialog] button[role=checkbox]').click();
        return done(true);
      }
      // The Create tab stores its drawing a moment after it shows.
      if (steps.includes(title) && !document.querySelector('[role=dialog] button:disabled')) press('Next');
      setTimeout(onward, 50);
    };
    onward();
  });
}

/** Presses Submit and waits for the item's tile; answers the seconds. */
function submitAndWait(title) {
  const begun = performance.now();
  [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.trim() === 'Submit').click();
  return new Promise((done, failed) => {
    const look = () => {
      if (document.querySelector(`section[aria-label="Year 9 English"] button[aria-label="${title}"]`)) return done((performance.now() - begun) / 1000);
      if ([...document.querySelectorAll('[role=alertdialog] h2')].some((h) => h.textContent === 'Upload Failed')) return failed(new Error('Upload Failed'));
      setTimeout(look, 20);
    };
    look();
  });
}

const resetPeak = (pid) => writeFileSync(`/proc/${pid}/clear_refs`, '5');

async function inShell() {
  const found = { enter: [], most: [], first: [], after: [] };
  const video = { shell: [], curl: [], web: [], own: [] };
  const servers = await startServers({ fixedPorts: true });
  try {
    const pdf = await longPdfFile(servers);
    for (let i = 0; i < (values.only === 'video' ? 0 : runs); i++) {
      const { shell, run } = await signedInShell(servers);
      try {
        const web = childNamed(shell.shellPid(), 'WebKitWebProcess');
        await run(openWizard, 'PDF / EPUB');
        await shell.driver.findElement(By.css('[role=dialog] input[type=file]')).sendKeys(pdf);
        found.enter.push(await run(enterThumbnails));
        found.first.push(memoryOf(web).rss);
        found.most.push(await run(walkPages, WALK));
        found.after.push(memoryOf(web).rss);
        await run(closeWizard);
      } finally {
        await shell.stop();
      }
    }
    if (found.enter.length) report('Real shell (WebKitGTK under Xvfb)', found);

    // A video of the given size: an ISO media file's first box, then noise.
    const size = Number(values.megabytes) * 1e6;
    const file = join(folder, 'assembly.mp4');
    const bytes = Buffer.alloc(size);
    for (let at = 0; at < size; at += 1 << 24) randomFillSync(bytes, at, Math.min(1 << 24, size - at));
    Buffer.from([0, 0, 0, 24, ...Buffer.from('ftypisom'), 0, 0, 2, 0, ...Buffer.from('isomiso2')]).copy(bytes, 0);
    writeFileSync(file, bytes);
    const token = (await tokensOf(servers)).accessToken;
    const curl = async () => {
      const begun = process.hrtime.bigint();
      await promisify(execFile)('curl', ['-sS', '-f', '-o', '/dev/null', '-H', `Authorization: Bearer ${token}`, '-F', `file=@${file};type=video/mp4`, `${servers.urls.api}/api/lmf/v14/upload/book?mimeType=video%2Fmp4&fileExtension=mp4&lqsResourceType=Bookbytes`]);
      return Number(process.hrtime.bigint() - begun) / 1e9;
    };
    for (let i = 0; i < runs; i++) {
      video.curl.push(await curl());
      const { shell, run } = await signedInShell(servers);
      try {
        await run(openWizard, 'Video');
        await shell.driver.findElement(By.css('[role=dialog] input[type=file]')).sendKeys(file);
        await run(toAgreement);
        const pid = shell.shellPid();
        const web = childNamed(pid, 'WebKitWebProcess');
        const before = { web: memoryOf(web).rss, own: memoryOf(pid).rss };
        resetPeak(web);
        resetPeak(pid);
        video.shell.push(await run(submitAndWait, 'assembly'));
        video.web.push(memoryOf(web).peak - before.web);
        video.own.push(memoryOf(pid).peak - before.own);
      } finally {
        await shell.stop();
      }
    }
    const times = (n) => (n / size).toFixed(2);
    console.log(`Real shell, a ${values.megabytes} MB video through the wizard, median of ${runs}:`);
    console.log(`  Submit to the item listed: ${median(video.shell).toFixed(2)} s; curl posting the same form: ${median(video.curl).toFixed(2)} s (${(median(video.shell) / median(video.curl)).toFixed(2)} ×, aim ≤ 2 ×)`);
    console.log(`  peak RSS growth: web process +${mb(median(video.web))} (${times(median(video.web))} × the file), shell +${mb(median(video.own))} (${times(median(video.own))} ×) (aim ≤ 1.5 × each)`);
  } finally {
    await servers.stop();
  }
}

try {
  if (!values.only || values.only === 'chromium') await inChromium();
  if (values.only !== 'chromium') await inShell();
} finally {
  rmSync(folder, { recursive: true, force: true });
}
