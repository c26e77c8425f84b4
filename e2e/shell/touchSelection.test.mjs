// Touch selection in the real shell: WebKitGTK makes no touch points under Xvfb, so the page raises a
// long press as touch pointer events itself, on a word of a PDF page's text layer and of the EPUB frame,
// and the reader's own engine selects the word and opens the highlight card on it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN } from './harness.mjs';
import { withShellAndServers } from './suite.mjs';
import { until as poll } from './until.mjs';

/**
 * Presses a touch pointer on the first word of at least five letters in the first element matching
 * `selector` (in the EPUB frame's document with `inFrame`) and keeps it down; gives the word.
 */
function pressWord(selector, inFrame) {
  const frame = document.querySelector('[data-testid="epub-pages"] iframe');
  const doc = inFrame ? frame.contentDocument : document;
  const walker = doc.createTreeWalker(doc.querySelector(selector), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const found = /\b[A-Za-z]{5,}\b/.exec(node.data);
    if (!found) continue;
    const range = doc.createRange();
    range.setStart(node, found.index + 1);
    range.setEnd(node, found.index + 2);
    const box = range.getBoundingClientRect();
    const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true, cancelable: true, composed: true, pointerId: 7, pointerType: 'touch', isPrimary: true };
    window.__touchUp = () => node.parentElement.dispatchEvent(new PointerEvent('pointerup', at));
    node.parentElement.dispatchEvent(new PointerEvent('pointerdown', { ...at, buttons: 1 }));
    return found[0];
  }
  return null;
}

describe('touch selection in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));

  const card = async () => (await shell.inPage(() => document.querySelector('#annotation-popover')?.getAttribute('aria-label') ?? null)).value;
  // A press the page's text layer replaces under the finger (a page drawn again as the reader settles)
  // selects nothing, as it would for a user, who presses again: up to three presses, each given 5 s.
  const longPress = async (selector, inFrame) => {
    for (let press = 1; ; press++) {
      const word = (await shell.inPage(pressWord, selector, inFrame)).value;
      assert.ok(word, `a word to press in ${selector}`);
      const opened = await poll('the card', card, 5_000).catch((error) => {
        if (press === 3) throw error;
        return null;
      });
      await shell.inPage(() => window.__touchUp());
      if (opened) return { word, opened };
    }
  };
  const copied = async () => {
    await shell.inPage(() => {
      window.__copied = [];
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text) => void window.__copied.push(text) }, configurable: true });
    });
    await shell.driver.findElement(By.css('#annotation-popover button[aria-label="Copy text"]')).click();
    await poll('the card closed', async () => (await card()) === null);
    return (await shell.inPage(() => window.__copied.at(-1))).value;
  };

  it('a long press on a PDF page selects its word and opens the card', async () => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/reader-sample.pdf`)}`);
    await poll('page 1 drawn', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] [data-drawn="true"]')) && /[A-Za-z]{5,}/.test(document.querySelector('[data-pagenumber="1"] .textLayer')?.textContent ?? ''))).value, 30_000);
    const { word, opened } = await longPress('[data-pagenumber="1"] .textLayer', false);
    assert.equal(opened, 'Highlight the selected text');
    assert.equal((await shell.inPage(() => getComputedStyle(document.querySelector('[data-pagenumber="1"] [data-selection-marker="end"]')).display)).value, 'block');
    assert.equal(await copied(), word);
  });

  it('a long press in the EPUB frame selects its word and opens the card', async () => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/eight-chapters.epub`)}`);
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
    const { word, opened } = await longPress('p', true);
    assert.equal(opened, 'Highlight the selected text');
    assert.equal((await shell.inPage(() => getComputedStyle(document.querySelector('[data-testid="epub-touch-layer"] [data-selection-marker="start"]')).display)).value, 'block');
    assert.equal(await copied(), word);
  });
});
