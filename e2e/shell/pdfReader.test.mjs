// The PDF reader in the real shell, past its opening from the file cache (reader.test.mjs): a book opens at
// its saved page with its text and links drawn, pages turn and zoom by real keys, a link inside the book
// moves to its page, and a link to an outside address goes to the desktop's browser while the window
// stays on the book.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, Key, until as driverUntil } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const CACHE = (home) => join(home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
const OUTSIDE_LINK = 'https://example.org/lumenleaf-outside-link';

describe('a cached PDF in the real shell', { timeout: 120_000 }, () => {
  let servers;
  let shell;

  const centredPage = async () =>
    (
      await shell.inPage(() => {
        const middle = window.innerWidth / 2;
        for (const cell of document.querySelectorAll('[data-pagenumber]')) {
          const box = cell.getBoundingClientRect();
          if (box.left <= middle && box.right >= middle) return Number(cell.dataset.pagenumber);
        }
        return null;
      })
    ).value;
  const saved = async () => (await shell.inPage(() => window.__LMF_READER_STORE__.getState().ReaderState.readerData.viewState)).value;
  let fittedWidth;
  const canvasWidth = async (n) => (await shell.inPage((page) => document.querySelector(`[data-pagenumber="${page}"] canvas`)?.width ?? 0, n)).value;
  const pageText = async (n) => (await shell.inPage((page) => document.querySelector(`[data-pagenumber="${page}"] .textLayer`)?.textContent ?? '', n)).value;

  before(async () => {
    servers = await startLocalServers();
    shell = await startShell();
    const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/reader-sample.pdf`)).arrayBuffer());
    mkdirSync(CACHE(shell.home), { recursive: true });
    writeFileSync(join(CACHE(shell.home), 'reader-sample.pdf'), bytes);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  it('opens at its saved page and draws it with its text and links', async () => {
    await shell.driver.wait(driverUntil.elementLocated(By.css('#root')), 10_000);
    const file = `${servers.urls.content}/fixtures/reader-sample.pdf`;
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&file=${encodeURIComponent(file)}&saved=2`);
    await until('page 2 drawn', async () => (await pageText(2)).includes('Page 2 (ii)'));
    assert.equal(await centredPage(), 2);
    const drawn = await shell.inPage(() => {
      const canvas = document.querySelector('[data-pagenumber="2"] canvas');
      return { width: canvas?.width ?? 0, links: document.querySelectorAll('[data-pagenumber="2"] .annotationLayer a').length };
    });
    assert.ok(drawn.value.width > 100, 'the page is drawn on its canvas');
    fittedWidth = drawn.value.width;
    assert.equal(drawn.value.links, 2);
  });

  it('turns pages with Ctrl and the arrow keys and zooms with Ctrl and =', async () => {
    const { driver } = shell;
    await driver.actions().keyDown(Key.CONTROL).sendKeys(Key.ARROW_RIGHT).keyUp(Key.CONTROL).perform();
    await until('page 3 in the middle', async () => (await centredPage()) === 3);
    await until('page 3 saved', async () => (await saved()).location === '3');
    await driver.actions().keyDown(Key.CONTROL).sendKeys(Key.ARROW_LEFT).keyUp(Key.CONTROL).perform();
    await until('page 2 saved', async () => (await saved()).location === '2');
    await driver.actions().keyDown(Key.CONTROL).sendKeys('=').sendKeys('=').keyUp(Key.CONTROL).perform();
    await until('the zoom saved', async () => Math.abs(((await saved()).scale ?? 1) - 1.2) < 1e-6);
    assert.equal(await centredPage(), 2);
    await until('page 2 drawn again at the new zoom', async () => (await canvasWidth(2)) > fittedWidth);
  });

  it('follows a link inside the book to its page with a real click', async () => {
    const { driver } = shell;
    await driver.actions().keyDown(Key.CONTROL).sendKeys('-').sendKeys('-').keyUp(Key.CONTROL).perform();
    await until('the zoom back at 1', async () => Math.abs(((await saved()).scale ?? 0) - 1) < 1e-6);
    // The page draws again, with a new link layer, 400 ms after the zoom settles: click the new one.
    await until('page 2 drawn again at its fitted size', async () => (await canvasWidth(2)) === fittedWidth);
    const link = await driver.findElement(By.css('[data-pagenumber="2"] .annotationLayer a:not([target])'));
    await driver.actions().move({ origin: link }).click().perform();
    await until('page 12 in the middle', async () => (await centredPage()) === 12);
    await until('page 12 saved', async () => (await saved()).location === '12');
  });

  it('hands a link to an outside address to the desktop\'s browser and stays on the book', async () => {
    const { driver } = shell;
    await shell.inPage(() =>
      window.__LMF_READER_STORE__.dispatch({ type: 'reader/updateDocumentControl', payload: { type: 'changeLocation', payload: { location: 2 } } }),
    );
    await until('page 2 in the middle', async () => (await centredPage()) === 2);
    const outside = await driver.wait(driverUntil.elementLocated(By.css(`[data-pagenumber="2"] .annotationLayer a[href="${OUTSIDE_LINK}"]`)), 10_000);
    await driver.actions().move({ origin: outside }).click().perform();
    const log = join(shell.home, 'opened-urls.log');
    await until('the browser asked to open the link', () => existsSync(log) && readFileSync(log, 'utf8').includes(OUTSIDE_LINK));
    assert.match(await driver.getCurrentUrl(), /\/dev\/reader\?/);
    assert.equal((await driver.getAllWindowHandles()).length, 1);
  });
});
