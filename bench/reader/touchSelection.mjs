#!/usr/bin/env node
// Figures of the touch and pen selection engine, in headless Chromium and in the real program under Xvfb
// (after `make build`): on the developer page /dev/touch-selection with 2,000 words on one screen, a long
// press selects the first word and its end marker is dragged across the whole text, one move a frame, by
// pointer events the page raises (as the real shell's touch test does). Timed is each frame's work of the
// engine: the range computed from the finger, the markers placed and the canvas painted; p95 aim ≤ 8 ms.
//   node --import tsx bench/reader/touchSelection.mjs [--runs 3] [--moves 300] [--words 2000] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { startServers } from '../../servers/src/index.ts';
import { loadNote, median, percentile } from '../figures.mjs';

const { values } = parseArgs({
  options: { runs: { type: 'string', default: '3' }, moves: { type: 'string', default: '300' }, words: { type: 'string', default: '2000' }, only: { type: 'string' } },
});
const pageDir = new URL('../../apps/reader-wrapper/dist', import.meta.url).pathname;

// In the page: the long press, then the end marker dragged over the text; gives each engine frame's time.
async function dragAcross(moves) {
  const until = (check) =>
    new Promise((done, fail) => {
      const started = performance.now();
      const look = () => (check() ? done() : performance.now() - started > 20_000 ? fail(new Error('the engine did not answer')) : setTimeout(look, 20));
      look();
    });
  await until(() => document.querySelector('[data-selection-marker="end"]') && document.querySelector('[data-testid="touch-text"] p'));
  const output = document.querySelector('[data-testid="touch-state"]');
  const paragraph = document.querySelector('[data-testid="touch-text"] p');
  const node = paragraph.firstChild;
  const spot = (index) => {
    const range = document.createRange();
    range.setStart(node, index);
    range.setEnd(node, index + 1);
    const box = range.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  };
  const raise = (type, target, at) =>
    target.dispatchEvent(new PointerEvent(type, { clientX: at.x, clientY: at.y, bubbles: true, cancelable: true, pointerId: 5, pointerType: 'touch', isPrimary: true, buttons: type === 'pointerup' ? 0 : 1 }));
  const frame = window.requestAnimationFrame.bind(window);
  const times = [];
  window.requestAnimationFrame = (callback) =>
    frame((at) => {
      const started = performance.now();
      callback(at);
      times.push(performance.now() - started);
    });
  try {
    const first = spot(1);
    raise('pointerdown', paragraph, first);
    await until(() => output.textContent !== '');
    raise('pointerup', paragraph, first);
    const marker = document.querySelector('[data-selection-marker="end"]');
    const grip = marker.getBoundingClientRect();
    raise('pointerdown', marker, { x: grip.left + grip.width / 2, y: grip.top + grip.height / 2 });
    for (let i = 1; i <= moves; i++) {
      const at = spot(Math.floor(((node.data.length - 2) * i) / moves));
      raise('pointermove', marker, { x: at.x, y: at.y + 24 });
      await new Promise((next) => frame(() => setTimeout(next, 0)));
    }
    raise('pointerup', marker, { x: 0, y: 0 });
    await until(() => output.textContent.length > node.data.length / 2);
    return { times, selected: output.textContent.length, of: node.data.length };
  } finally {
    window.requestAnimationFrame = frame;
  }
}

const fixed = (ms) => ms.toFixed(2);
function report(name, runs) {
  const times = runs.flatMap((run) => run.times);
  console.log(
    `${name}: ${times.length} frames over ${runs.length} runs, engine frame median ${fixed(median(times))} ms, p95 ${fixed(percentile(times, 95))} ms, slowest ${fixed(Math.max(...times))} ms ` +
      `(selected ${runs.at(-1).selected} of ${runs.at(-1).of} characters); aim p95 ≤ 8 ms`,
  );
}

const address = `/dev/touch-selection?words=${values.words}`;
const servers = await startServers({ pageDir });
try {
  console.log(`${values.words} words, ${values.moves} marker moves a run; ${loadNote()}`);
  if (values.only !== 'shell') {
    const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
    try {
      const runs = [];
      for (let run = 0; run < Number(values.runs); run++) {
        const page = await (await browser.newContext({ viewport: { width: 1280, height: 1000 }, hasTouch: true })).newPage();
        await page.goto(`${servers.urls.page}${address}`);
        runs.push(await page.evaluate(dragAcross, Number(values.moves)));
        await page.context().close();
      }
      report('Chromium  ', runs);
    } finally {
      await browser.close();
    }
  }
  if (values.only !== 'chromium') {
    const shell = await startShell();
    try {
      // The window of Chromium's runs, so that the whole text shows in both.
      await shell.driver.manage().window().setRect({ width: 1280, height: 1000 });
      const runs = [];
      for (let run = 0; run < Number(values.runs); run++) {
        await shell.driver.get(`${PAGE_ORIGIN}${address}`);
        runs.push(await shell.valueInPage(dragAcross, Number(values.moves)));
      }
      report('real shell', runs);
    } finally {
      await shell.stop();
    }
  }
} finally {
  await servers.stop();
}
