// The dictionary in the real shell: on the direct road (the shell's HTTP command, which hands the page
// the answer's body as it arrives) the definition's first part shows while the rest is still on its way.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const PAUSE_MS = 4000;

describe('the dictionary in the real shell', { timeout: 180_000 }, () => {
  let servers;
  let shell;

  // The page's origins are build settings, the local servers' usual ports; the accounts server answers
  // the probe that tells the page it is online.
  before(async () => {
    [servers, shell] = await Promise.all([startLocalServers({ ports: { accounts: 4302, api: 4301, content: 4300 } }), startShell()]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  it('shows the first part of the definition before the last has arrived', async () => {
    await servers.control('/control/dictionary', { method: 'POST', body: { pauseMs: PAUSE_MS, breakAfter: null } });
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'sam.lee@riverbend.example' } });
    const file = `${servers.urls.content}/fixtures/reader-sample.pdf`;
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&modules=WebApp&token=${encodeURIComponent(accessToken)}&file=${encodeURIComponent(file)}`);
    const line = await until('a line of page 1', async () => {
      const { value } = await shell.inPage(() => {
        const span = [...document.querySelectorAll('[data-pagenumber="1"] .textLayer span')].find((s) => /\w+ \w+ \w+/.test(s.textContent ?? ''));
        if (!span) return null;
        const box = span.getBoundingClientRect();
        return { x: box.left, y: box.top + box.height / 2, width: box.width };
      });
      return value;
    }, 30_000);
    await shell.driver
      .actions({ async: true })
      .move({ x: Math.round(line.x + 1), y: Math.round(line.y), origin: 'viewport' })
      .press()
      .move({ x: Math.round(line.x + line.width * 0.5), y: Math.round(line.y), origin: 'viewport', duration: 250 })
      .release()
      .perform();
    const define = await until('Define on the card', async () => {
      const found = await shell.driver.findElements(By.css('#annotation-popover button[aria-label="Define"]'));
      return found[0];
    });
    const query = (await shell.inPage(() => window.getSelection()?.toString().trim())).value;
    assert.ok(query.length > 3, `the drag selected words (${JSON.stringify(query)})`);
    await define.click();

    const definition = () => shell.inPage(() => document.querySelector('[data-definition]')?.textContent ?? null);
    const first = await until('the first part shown', async () => {
      const { value } = await definition();
      return value && value.trim() !== '' ? { text: value } : undefined;
    }, 20_000);
    assert.equal(first.text.trim(), query, 'the first part is the looked-up words alone');
    assert.ok(!first.text.includes('Example'), 'the last part has not arrived yet');
    const whole = await until('the whole definition', async () => {
      const { value } = await definition();
      return value?.includes('Example') ? value : undefined;
    }, 30_000);
    assert.match(whole, /1\. \(noun\)/);
    await servers.control('/control/dictionary', { method: 'POST', body: { pauseMs: 0, breakAfter: null } });
  });
});
