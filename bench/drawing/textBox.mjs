#!/usr/bin/env node
// Typing in a text box that already holds 2,000 characters, on the developer reader page, in Chromium
// and in the real program under Xvfb (after `make build`): from a key's event to the frame that paints
// the character (its frame callback), p95; aim ≤ 16 ms.
// Chromium takes free ports; the shell's page reaches the API on its default port (4301), so run it
// alone, in a network namespace like the tests.
//   node --import tsx bench/drawing/textBox.mjs [--only chromium|shell] [--keys 200]
import { parseArgs } from 'node:util';
import { until } from '../../e2e/shell/until.mjs';
import { percentile } from '../figures.mjs';
import { inChromium, inShell, layerBox, pageOneDrawn, startTool } from './devReader.mjs';

const { values } = parseArgs({ options: { only: { type: 'string' }, keys: { type: 'string', default: '200' } } });
const KEYS = Number(values.keys);
const FILLER = 'The river bends twice before it reaches the town. '.repeat(40).slice(0, 2000);

// ---- In the page ------------------------------------------------------------------------------------
function boxLength() {
  const box = document.querySelector('[aria-label="Text box"]');
  return box && document.activeElement === box ? (box.textContent ?? '').length : -1;
}

/** Key to painted frame for every key that changes the box, until `stop`. */
function watchKeys() {
  const seen = [];
  const box = document.querySelector('[aria-label="Text box"]');
  let pressed = 0;
  const onKey = (event) => {
    pressed = event.timeStamp;
  };
  const onInput = () => {
    const at = pressed;
    // The frame callback of the frame that paints the change, timed as the drawing benchmark times it.
    requestAnimationFrame(() => seen.push(performance.now() - at));
  };
  window.addEventListener('keydown', onKey, true);
  box.addEventListener('input', onInput);
  window.__benchStop = () => {
    window.removeEventListener('keydown', onKey, true);
    box.removeEventListener('input', onInput);
    return seen;
  };
}

// ---- Driving ----------------------------------------------------------------------------------------
async function measure(name, { open, inPage, tap, fill, type }) {
  await open();
  await pageOneDrawn(inPage);
  await inPage(startTool, 'Text box (T)');
  const layer = await until('the text layer', () => inPage(layerBox, '[data-text-layer="1"]'));
  await tap(layer.x + layer.width * 0.1, layer.y + layer.height * 0.2);
  await until('the box focused', async () => (await inPage(boxLength)) === 0);
  await fill(FILLER);
  await until('2,000 characters in the box', async () => (await inPage(boxLength)) >= 2000, 30_000);
  await inPage(watchKeys);
  await type(KEYS);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const times = await inPage(() => window.__benchStop());
  console.log(`${name}: a keystroke in a box of 2,000 characters to its frame painted, p95: ${percentile(times, 95).toFixed(1)} ms over ${times.length} keys (aim ≤ 16 ms)`);
}

const readerQuery = (urls, accessToken) => new URLSearchParams({ modules: 'Drawing', token: accessToken, bytes: '1', file: `${urls.content}/fixtures/reader-sample.pdf` });

if (values.only !== 'shell') {
  await inChromium(({ page, urls, accessToken, open, inPage }) =>
    measure('Chromium', {
      open: () => open(readerQuery(urls, accessToken)),
      inPage,
      tap: (x, y) => page.mouse.click(x, y),
      fill: (text) => page.keyboard.insertText(text),
      type: async (keys) => {
        for (let i = 0; i < keys; i++) await page.keyboard.press(i % 8 === 7 ? 'Space' : 'KeyA');
      },
    }),
  );
}
if (values.only !== 'chromium') {
  await inShell(({ shell, urls, accessToken, open, inPage }) =>
    measure('Real shell', {
      open: () => open(readerQuery(urls, accessToken)),
      inPage,
      tap: (x, y) => shell.driver.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: 'viewport' }).press().release().perform(),
      // The filler goes in as one insertion, as a paste would; only the measured keys are real keys.
      fill: (text) => inPage((filler) => document.execCommand('insertText', false, filler), text),
      type: async (keys) => {
        for (let i = 0; i < keys; i++) await shell.driver.actions({ async: true }).sendKeys(i % 8 === 7 ? ' ' : 'a').perform();
      },
    }),
  );
}
