#!/usr/bin/env node
// Reader view's language aids and read aloud in the real shell under Xvfb, on the reader's own text of
// 60 paragraphs: syllables and parts of speech switched on until the words show them (aim ≤ 500 ms),
// one aid switched off until it is gone (aim ≤ 50 ms), and pressing Read aloud until the first word is
// spoken in the speech service's voice. Each is timed in the page from the press to the frame that
// shows it. The grammar tools load in reader view's first quiet moment; the aids are switched on once
// reader view has been open `--pause` milliseconds, as a reader looks at the page before reaching for a
// switch (0 presses at once, and then the figure holds their loading). Run after `make build`:
//   node bench/reader/readAloud.mjs [--runs 5] [--pause 2000]
import { parseArgs } from 'node:util';
import { By, until as driverUntil } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { openImmersiveReader } from '../../e2e/shell/immersiveReader.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { median } from '../figures.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' }, pause: { type: 'string', default: '2000' } } });
const runs = Number(values.runs);
const pauseMs = Number(values.pause);
const SETTINGS_KEY = 'lumenleaf.readerView.settings';
const PARAGRAPHS = Array.from(
  { length: 60 },
  (_, index) => `Paragraph ${index + 1}: the keeper climbed the winding stairs of the old lighthouse and carefully lit the enormous lamp while the fishermen watched quietly from the harbour wall.`,
).join('\n\n');

// The page's API origin is a build setting, the local servers' usual port.
const servers = await startLocalServers({ ports: { api: 4301 } });
const shell = await startShell();
const inPage = shell.valueInPage;

/** Clicks the elements of `selectors` in the page and gives the time from then to the first frame in which the check `shown` holds. */
const timeUntil = (selectors, shown) =>
  inPage(
    (clicked, check) =>
      new Promise((resolve, reject) => {
        const text = document.querySelector('[data-testid="reader-view-own-text-text"]');
        const noun = () => text.querySelector('.lmf-aid-word[data-pos="noun"]');
        const plain = (element) => getComputedStyle(element).color === getComputedStyle(text).color;
        const checks = {
          wrapped: () => !!text.querySelector('.lmf-aid-syllable') && !!noun() && !plain(noun()),
          nounsPlain: () => plain(noun()),
          wordSpoken: () => [...(globalThis.CSS?.highlights?.get('lmf-read-word') ?? [])].length > 0 || document.querySelectorAll('[data-testid="read-aloud-word-rect"]').length > 0,
        };
        const begun = performance.now();
        for (const selector of clicked) document.querySelector(selector).click();
        const look = () => {
          if (checks[check]()) return resolve(performance.now() - begun);
          if (performance.now() - begun > 20_000) return reject(new Error(`not shown: ${check}`));
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
    selectors,
    shown,
  );

const button = (label) => `[data-testid="reader-view-own-text"] button[aria-label="${label}"]`;

try {
  const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'sam.lee@riverbend.example' } });
  const file = `${servers.urls.content}/fixtures/reader-view.pdf`;
  const aidsOn = [];
  const aidOff = [];
  const firstWord = [];
  for (let run = 0; run < runs; run++) {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?modules=Immersive,TTS&token=${encodeURIComponent(accessToken)}&file=${encodeURIComponent(file)}`);
    await inPage((key) => localStorage.removeItem(key), SETTINGS_KEY);
    await shell.driver.navigate().refresh();
    await openImmersiveReader(shell);
    const opened = Date.now();
    const tab = await shell.driver.wait(driverUntil.elementLocated(By.css('button[aria-label="Use your own text"]')), 20_000);
    await tab.click();
    const editor = await shell.driver.wait(driverUntil.elementLocated(By.css('textarea[aria-label="Your text"]')), 20_000);
    // The text goes in whole, as a paste does.
    await inPage((element, text) => {
      const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
      setter.call(element, text);
      element.dispatchEvent(new Event('input', { bubbles: true }));
    }, editor, PARAGRAPHS);
    await (await shell.driver.findElement(By.xpath('//button[starts-with(normalize-space(.), "Done editing")]'))).click();
    await shell.driver.wait(driverUntil.elementLocated(By.css('[data-testid="reader-view-own-text-text"] [data-block]')), 20_000);

    await new Promise((resolve) => setTimeout(resolve, Math.max(0, opened + pauseMs - Date.now())));
    await (await shell.driver.findElement(By.css(button('Grammar')))).click();
    await shell.driver.wait(driverUntil.elementLocated(By.id('reader-view-syllables')), 10_000);
    aidsOn.push(await timeUntil(['#reader-view-syllables', '#reader-view-nouns', '#reader-view-verbs'], 'wrapped'));
    aidOff.push(await timeUntil(['#reader-view-nouns'], 'nounsPlain'));
    await shell.driver.actions().sendKeys('\uE00C').perform();
    firstWord.push(await timeUntil([button('Read aloud')], 'wordSpoken'));
    await (await shell.driver.findElement(By.css('button[aria-label="Stop reading aloud"]'))).click();
  }
  const ms = (xs) => `${median(xs).toFixed(0)} ms (median of ${xs.length}; ${xs.map((x) => x.toFixed(0)).join(', ')})`;
  console.log(`reader view, own text of 60 paragraphs, real shell under Xvfb; aids switched on ${pauseMs} ms after reader view opened`);
  console.log(`syllables and parts of speech on to shown: ${ms(aidsOn)}   aim ≤ 500 ms`);
  console.log(`one aid off to gone:                       ${ms(aidOff)}   aim ≤ 50 ms`);
  console.log(`Read aloud pressed to the first word:      ${ms(firstWord)}`);
} finally {
  await shell.stop();
  await servers.stop();
}
