// Read aloud in the real shell, as a user meets it in WebKitGTK: started by a real click, the speech
// service's recording plays (its words are followed as the audio's time moves; no sound device is
// needed); with the speech service down, WebKitGTK's own voice (Flite) reads with the sentence marked, as
// it raises no word events; and the page's language follows the desktop's.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { By, until as driverUntil } from 'selenium-webdriver';
import { PAGE_ORIGIN } from './harness.mjs';
import { openImmersiveReader } from './immersiveReader.mjs';
import { withShellAndServers } from './suite.mjs';
import { until } from './until.mjs';

/** The spoken word and sentence as the page marks them: its custom highlights, else the word's drawn rectangles. */
const marks = () => {
  const text = (name) => [...(globalThis.CSS?.highlights?.get(name) ?? [])].map(String).join('');
  return {
    word: text('lmf-read-word'),
    sentence: text('lmf-read-sentence'),
    rects: document.querySelectorAll('[data-testid="read-aloud-word-rect"]').length,
    rectTop: document.querySelector('[data-testid="read-aloud-word-rect"]')?.getAttribute('style') ?? '',
    notice: document.querySelector('[data-testid="reader-view-notice"]')?.textContent ?? '',
    bar: !!document.querySelector('[data-testid="read-aloud-bar"]'),
  };
};

describe('read aloud in the real shell', { timeout: 240_000 }, () => {
  let servers;
  let shell;

  // The page's API origin is a build setting, the local servers' usual port.
  withShellAndServers((started) => ({ servers, shell } = started), { shellEnv: { LANGUAGE: 'de_DE', LANG: 'de_DE.UTF-8' } }, { ports: { api: 4301 } });

  const inPage = (body, ...params) => shell.valueInPage(body, ...params);
  const synthesized = async () => (await servers.control('/control/requests?service=api&path=/api/v14/speech/synthesize')).length;
  const open = async (at) => {
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'sam.lee@riverbend.example' } });
    const file = `${servers.urls.content}/fixtures/reader-view.pdf`;
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?modules=Immersive,TTS&token=${encodeURIComponent(accessToken)}&saved=${at}&file=${encodeURIComponent(file)}`);
    await openImmersiveReader(shell);
    return shell.driver.wait(driverUntil.elementLocated(By.css('[data-testid="reader-view-book"] button[aria-label="Read aloud"]')), 20_000);
  };

  it('tells the page the desktop’s language', async () => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader`);
    assert.equal(await inPage(() => navigator.language), 'de-DE');
  });

  it('plays the speech service’s voice after a real click, the spoken word moving with the audio', async () => {
    await servers.control('/control/reset', { method: 'POST' });
    const button = await open(2);
    await button.click();
    await until('a sentence synthesised', async () => (await synthesized()) > 0, 20_000);
    const seen = new Set();
    await until('the spoken word to move on', async () => {
      const now = await inPage(marks);
      seen.add(now.word || now.rectTop);
      return seen.size >= 3;
    }, 20_000);
    const now = await inPage(marks);
    assert.equal(now.notice, '', 'no device voice took over');
    await shell.driver.findElement(By.css('button[aria-label="Stop reading aloud"]')).click();
    await until('the bar gone', async () => !(await inPage(marks)).bar);
  });

  it('reads with WebKitGTK’s own voice, the sentence marked, when the speech service is down', async () => {
    await servers.control('/control/reset', { method: 'POST' });
    await servers.control('/control/scripts', { method: 'POST', body: { service: 'api', path: '/api/v14/speech/synthesize', status: 503, body: { error: 'down' } } });
    const voices = await inPage(
      () =>
        new Promise((resolve) => {
          const list = () => speechSynthesis.getVoices().map((voice) => voice.name);
          if (list().length) return resolve(list());
          speechSynthesis.addEventListener('voiceschanged', () => resolve(list()), { once: true });
          setTimeout(() => resolve(list()), 3000);
        }),
    );
    assert.ok(voices.length > 0, 'WebKitGTK offers its voices');
    const button = await open(3);
    await button.click();
    const now = await until('a device voice reading', async () => {
      const state = await inPage(marks);
      return state.notice.includes('Online voices aren’t available, so a voice on this device is reading.') ? state : null;
    }, 20_000);
    assert.ok(now.bar);
    // Flite may be past the first sentence by the time the page is asked (the machine busy with other tests).
    const marked = await until('a sentence marked', async () => (await inPage(marks)).sentence, 10_000);
    assert.match(marked, /[.!?]$/, 'a whole sentence is marked');
  });
});
