// Reader view in the real shell, as a user meets it in WebKitGTK: a PDF's and an EPUB's pages turned by
// real keys with the reader's place following, a real click moving the line-focus band (WebKitGTK finds
// the character under the pointer by its older caret lookup only), and the settings kept across a
// restart of the program.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { By, Key, until as driverUntil } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { openImmersiveReader } from './immersiveReader.mjs';
import { until } from './until.mjs';

describe('reader view in the real shell', { timeout: 180_000 }, () => {
  let servers;
  let shell;

  before(async () => {
    [servers, shell] = await Promise.all([startLocalServers(), startShell()]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  const inPage = (body, ...params) => shell.valueInPage(body, ...params);
  const open = async (file, query = '') => {
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?modules=Immersive&file=${encodeURIComponent(`${servers.urls.content}/fixtures/${file}`)}${query}`);
    await openImmersiveReader(shell);
  };
  /** The page reader view shows, its heading, and the reader's saved place. */
  const shown = () =>
    inPage(() => ({
      page: Number(document.querySelector('[data-testid="reader-view"]')?.getAttribute('data-page')),
      heading: document.querySelector('[data-testid="reader-view-book"] h2')?.textContent ?? '',
      text: document.querySelector('[data-testid="reader-view-book-text"]')?.textContent ?? '',
      saved: window.__LMF_READER_STORE__.getState().ReaderState.readerData.viewState,
    }));
  const press = (key) => shell.driver.actions().sendKeys(key).perform();

  it('turns a PDF’s pages by the arrow keys, the reader’s place following, and closes onto the page shown', async () => {
    await open('reader-view.pdf', '&saved=12');
    let now = await shown();
    assert.equal(now.heading, 'Page 12');
    assert.match(now.text, /climbed the\s*Page 13\s*winding stairs/, 'the paragraph running into page 13 shows whole on page 12, with the marker of page 13 in it');
    await press(Key.ARROW_RIGHT);
    now = await until('page 13', async () => ((await shown()).page === 13 ? shown() : null));
    assert.match(now.text, /On page thirteen a new paragraph begins/);
    assert.doesNotMatch(now.text, /At the foot of page twelve/, 'page 13 starts at its own first paragraph');
    await until('the place saved', async () => (await shown()).saved.location === '13');
    await press(Key.ARROW_RIGHT);
    await press(Key.ARROW_LEFT);
    await press(Key.ARROW_LEFT);
    await until('page 12 again', async () => (await shown()).page === 12);
    await shell.driver.findElement(By.css('button[aria-label="Close Immersive Reader"]')).click();
    await until('page 12 of the PDF shown', async () =>
      inPage(() => !document.querySelector('[data-testid="reader-view"]') && !!document.querySelector('[data-pagenumber="12"] .textLayer')?.textContent?.includes('lantern')),
    );
    await until('page 12 saved', async () => (await shown()).saved.location === '12');
  });

  it('turns an EPUB’s pages by the arrow keys while its own pages stay behind, hidden', async () => {
    await open('reader-view.epub', '&bytes=1');
    const first = await shown();
    assert.equal(first.page, 1);
    assert.match(first.text, /Chapter 1/);
    for (let turn = 0; turn < 3; turn++) await press(Key.ARROW_RIGHT);
    await until('page 4', async () => (await shown()).page === 4);
    await until('the place saved on page 4', async () => ((await shown()).saved.pageNumberStart ?? 0) >= 2);
    const hidden = await inPage(() => getComputedStyle(document.querySelector('[data-testid="epub-viewer"]').parentElement).visibility);
    assert.equal(hidden, 'hidden');
    await press(Key.ARROW_LEFT);
    await until('page 3', async () => (await shown()).page === 3);
  });

  it('moves the line-focus band to the line a real click lands on, and keeps the settings across a restart', async () => {
    await open('reader-view.pdf', '&saved=2');
    await shell.driver.findElement(By.css('button[aria-label="Display settings"]')).click();
    const lineFocus = await shell.driver.wait(driverUntil.elementLocated(By.css('#reader-view-line-focus')), 5_000);
    // The panel grows in; a click lands where its controls stand once it has.
    await until('the panel in place', () => inPage(() => document.querySelector('[role="dialog"]')?.getAnimations({ subtree: true }).length === 0));
    await lineFocus.click();
    await until('line focus on', async () => (await lineFocus.getAttribute('aria-checked')) === 'true');
    await shell.driver.findElement(By.css('button[aria-label="Larger text"]')).click();
    await shell.driver.findElement(By.css('button[aria-label="Dark"]')).click();
    await shell.driver.findElement(By.xpath('//button[@role="radio" and normalize-space()="Lexend"]')).click();
    // The reading face comes with the page, from its own scheme.
    await until('the Lexend face loaded', () =>
      inPage(() => [...document.fonts].some((face) => face.family.replace(/"/g, '') === 'Lmf Lexend' && face.status === 'loaded')),
    );
    await press(Key.ESCAPE);
    const band = () => inPage(() => document.querySelector('[data-testid="line-focus-band"]')?.getBoundingClientRect().toJSON() ?? null);
    const before = await until('the band', band);
    // A line well below the band, in the last paragraph shown.
    const target = await inPage(() => {
      const blocks = document.querySelectorAll('[data-testid="reader-view-book-text"] p[data-block]');
      const box = blocks[blocks.length - 1].getBoundingClientRect();
      return { x: Math.round(box.left + 30), y: Math.round(box.top + 10) };
    });
    assert.ok(target.y > before.bottom + 20, 'the line clicked is below the band');
    await shell.driver.actions({ async: true }).move({ x: target.x, y: target.y, origin: 'viewport' }).click().perform();
    const moved = await until('the band on the line clicked', async () => {
      const now = await band();
      return now && now.top <= target.y && now.bottom >= target.y ? now : null;
    });
    assert.ok(moved.top > before.bottom, 'the band moved down to the line');

    const home = shell.home;
    await shell.stop();
    shell = await startShell({ home });
    await open('reader-view.pdf', '&saved=2');
    const kept = await inPage(() => ({
      stored: JSON.parse(localStorage.getItem('lumenleaf.readerView.settings')),
      background: getComputedStyle(document.querySelector('[data-testid="reader-view-book"]')).backgroundColor,
      band: !!document.querySelector('[data-testid="line-focus-band"]'),
    }));
    assert.deepEqual(
      { lineFocus: kept.stored.lineFocus, textSize: kept.stored.textSize, theme: kept.stored.theme, font: kept.stored.font },
      { lineFocus: true, textSize: 1.25, theme: 'dark', font: 'lexend' },
    );
    assert.equal(kept.background, 'rgb(27, 29, 33)');
    await until('line focus on after the restart', async () => inPage(() => !!document.querySelector('[data-testid="line-focus-band"]')));
  });
});
