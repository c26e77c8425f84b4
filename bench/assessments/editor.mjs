#!/usr/bin/env node
// Figures of the assessments' rich-text editor on a page of 200 rich-text questions that start their
// editors only once in view, in headless Chromium and in the real shell under Xvfb (after `make build`):
//   - keystroke to paint while typing in one of the editors, next to a plain <textarea> on the same page
//     in the same run (95th percentile of each, and the ratio; aim at most 1.5);
//   - the time from the page's start until every editor in view is ready to type in.
// A paint is the task after the next animation frame; a keystroke's time starts at its event's stamp.
//   node --import tsx bench/assessments/editor.mjs [--keys 100] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { By } from 'selenium-webdriver';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { startServers } from '../../servers/src/index.ts';
import { percentile } from '../figures.mjs';

const { values } = parseArgs({ options: { keys: { type: 'string', default: '100' }, only: { type: 'string' } } });
const keys = Number(values.keys);
const QUESTIONS = 200;
const pageDir = new URL('../../apps/reader-wrapper/dist', import.meta.url).pathname;
const PATH = `/dev/assessment-editor?bench=${QUESTIONS}`;
const ms = (x) => `${x.toFixed(1)} ms`;

// --- In the page (each function is sent to the page as its source) ---

// Waits until every question in view has its editor, and answers when that was (since the page's start).
const editorsInViewReady = () =>
  new Promise((done, fail) => {
    const started = performance.now();
    const check = () => {
      const inView = [...document.querySelectorAll('[data-bench-question]')].filter((question) => {
        const box = question.getBoundingClientRect();
        return box.bottom > 0 && box.top < window.innerHeight;
      });
      const ready = inView.length > 0 && inView.every((question) => question.querySelector('[contenteditable="true"]') && !question.textContent.includes('editor...'));
      if (ready) return done(performance.now());
      if (performance.now() - started > 30_000) return fail(new Error('the editors in view never got ready'));
      requestAnimationFrame(check);
    };
    check();
  });

const recordKeys = () => {
  window.__lmfKeyLatencies = [];
  document.addEventListener(
    'keydown',
    (event) => {
      const stamp = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => window.__lmfKeyLatencies.push(performance.now() - stamp), 0));
    },
    true,
  );
};

const takeLatencies = () => {
  const taken = window.__lmfKeyLatencies;
  window.__lmfKeyLatencies = [];
  return taken;
};

function report(where, figures) {
  const editor = percentile(figures.editor, 95);
  const plain = percentile(figures.textarea, 95);
  console.log(`${where}: editors in view ready after ${ms(figures.ready)}`);
  console.log(`${where}: keystroke to paint p95, editor ${ms(editor)}, textarea ${ms(plain)}, ratio ${(editor / plain).toFixed(2)} (aim at most 1.5)`);
}

async function inChromium() {
  const servers = await startServers({ pageDir });
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(`${servers.urls.page}${PATH}`);
    const ready = await page.evaluate(editorsInViewReady);
    await page.evaluate(recordKeys);
    const type = async (selector) => {
      await page.locator(selector).first().click();
      for (let i = 0; i < keys; i++) {
        await page.keyboard.press('a');
        await page.waitForTimeout(30);
      }
      await page.waitForTimeout(400);
      return page.evaluate(takeLatencies);
    };
    const textarea = await type('[data-testid="bench-textarea"]');
    const editor = await type('[data-bench-question="0"] [contenteditable="true"]');
    report('Chromium', { ready, editor, textarea });
  } finally {
    await browser.close();
    await servers.stop();
  }
}

async function inShell() {
  const shell = await startShell();
  try {
    const { driver } = shell;
    await driver.get(`${PAGE_ORIGIN}${PATH}`);
    const ready = await shell.inPage(editorsInViewReady);
    if (!ready.ok) throw new Error(ready.error);
    await shell.inPage(recordKeys);
    const type = async (selector) => {
      await driver.findElement(By.css(selector)).click();
      for (let i = 0; i < keys; i++) {
        await driver.actions().sendKeys('a').perform();
        await new Promise((done) => setTimeout(done, 30));
      }
      await new Promise((done) => setTimeout(done, 400));
      return (await shell.inPage(takeLatencies)).value;
    };
    const textarea = await type('[data-testid="bench-textarea"]');
    const editor = await type('[data-bench-question="0"] [contenteditable="true"]');
    report('Real shell', { ready: ready.value, editor, textarea });
  } finally {
    await shell.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
