// Highlighting in the real shell with a real mouse: a drag over a PDF page's text layer and over an EPUB
// section frame each opens the highlight card, and its Copy text reaches the system clipboard.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { desktopEnv, PAGE_ORIGIN } from './harness.mjs';
import { drag } from './pointer.mjs';
import { withShellAndServers } from './suite.mjs';
import { until as poll } from './until.mjs';

describe('highlighting in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));

  const card = async () =>
    (await shell.inPage(() => {
      const found = document.querySelector('#annotation-popover');
      return found ? { name: found.getAttribute('aria-label'), text: found.textContent } : null;
    })).value;
  const dragAlong = (x, y, dx) => drag(shell, { x, y }, { x: x + dx, y }, 250);

  it('opens the card for a mouse selection in a PDF text layer and copies the quote to the clipboard', async () => {
    const file = `${servers.urls.content}/fixtures/reader-sample.pdf`;
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&file=${encodeURIComponent(file)}`);
    const line = await poll('a line of page 1', async () => {
      const answer = await shell.inPage(() => {
        const span = [...document.querySelectorAll('[data-pagenumber="1"] .textLayer span')].find((s) => (s.textContent ?? '').trim().length > 6);
        if (!span) return null;
        const box = span.getBoundingClientRect();
        return { x: box.left, y: box.top + box.height / 2, width: box.width, text: span.textContent };
      });
      return answer.value;
    }, 30_000);
    await dragAlong(line.x + 1, line.y, line.width * 0.7);
    const opened = await poll('the card', card);
    assert.equal(opened.name, 'Highlight the selected text');
    const quote = (await shell.inPage(() => window.getSelection()?.toString().trim())).value;
    assert.ok(quote.length > 3, `the drag selected text (${JSON.stringify(quote)})`);

    await shell.driver.findElement(By.css('#annotation-popover button[aria-label="Copy text"]')).click();
    await poll('the card closed', async () => (await card()) === null);
    const { stdout } = await promisify(execFile)('xclip', ['-selection', 'clipboard', '-o'], { env: desktopEnv(shell) });
    assert.equal(stdout, quote.replace(/[^\S ]+/g, ' '));
  });

  it('opens the card for a mouse selection in an EPUB section frame', async () => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/eight-chapters.epub`)}`);
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
    const view = await shell.driver.findElement(By.css('[data-testid="epub-pages"]')).getRect();
    // A drag is given time to open the card before another is tried: the card comes a moment after the
    // release, and the next drag's press is a press outside it that closes it again.
    const opened = await poll('the card', async () => {
      await shell.inPage(() => document.querySelector('[data-testid="epub-pages"] iframe')?.contentWindow?.getSelection()?.removeAllRanges());
      await dragAlong(view.x + 100, view.y + 150, 250);
      return poll('the card after this drag', card, 5_000).catch(() => null);
    }, 30_000);
    assert.equal(opened.name, 'Highlight the selected text');
    const quote = (await shell.inPage(() => document.querySelector('[data-testid="epub-pages"] iframe')?.contentWindow?.getSelection()?.toString().trim())).value;
    assert.ok(quote.length > 3, `the drag selected text in the frame (${JSON.stringify(quote)})`);
  });
});
