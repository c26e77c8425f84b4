// The reader in the real shell, as a user meets it: a cached book read from disk through the asset
// protocol, and an EPUB whose frames take real pointer and key input while its own scripts stay off.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

describe('the reader in the real shell', () => {
  let servers;
  let shell;
  before(async () => {
    [servers, shell] = await Promise.all([startLocalServers(), startShell()]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  // The loader road: inside the shell it looks in the file cache first. The EPUB takes the harness's own
  // download, so it does not depend on the content service being one the file cache knows.
  const open = (file, mode = 'loader=1') =>
    shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${mode}&file=${encodeURIComponent(`${servers.urls.content}/fixtures/${file}`)}`);
  const readerState = () =>
    shell.inPage(() => {
      const { readerData } = window.__LMF_READER_STORE__.getState().ReaderState;
      return { location: readerData.viewState.location, start: readerData.viewState.pageNumberStart, numPages: readerData.numPages };
    });

  it('opens a cached PDF from disk through the asset protocol, without downloading it', async () => {
    const bytes = Buffer.from(await (await fetch(`${servers.urls.content}/fixtures/reader-sample.pdf`)).arrayBuffer());
    const folder = join(APP_DATA(shell.home), 'lumenleaf');
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'reader-sample.pdf'), bytes);
    await servers.control('/control/requests', { method: 'DELETE' }).catch(() => {});

    await open('reader-sample.pdf');
    await shell.driver.wait(until.elementLocated(By.css('[data-pagenumber="1"] .canvasWrapper canvas')), 20_000);
    const handedOver = await shell.driver.findElement(By.css('[data-testid="reader-harness"]')).getAttribute('data-handed-over');
    assert.match(handedOver, /^lmf-asset:\/\/localhost\/.*reader-sample\.pdf$/, 'the reader was handed the cached file\'s asset URL');
    const logged = await servers.control('/control/requests?service=content');
    assert.deepEqual(logged.filter((r) => r.path.includes('reader-sample.pdf')), [], 'the book was not downloaded');
  });

  it('turns EPUB pages by a real click and a key, while the book runs none of its own script', async () => {
    await open('eight-chapters.epub', 'bytes=1');
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="epub-viewer"][data-state="initialised"]')), 30_000);
    const first = await readerState();
    assert.equal(first.ok, true, first.error);

    const view = await shell.driver.findElement(By.css('[data-testid="epub-pages"]')).getRect();
    await shell.driver.actions({ async: true }).move({ x: Math.round(view.x + view.width - 20), y: Math.round(view.y + view.height / 2), origin: 'viewport' }).click().perform();
    let afterClick;
    for (let i = 0; i < 40 && (!afterClick || afterClick.value.location === first.value.location); i++) {
      await sleep(100);
      afterClick = await readerState();
    }
    assert.notEqual(afterClick.value.location, first.value.location, 'a click near the right edge turned the page');

    await shell.driver.actions().sendKeys('\uE014').perform();
    let afterKey;
    for (let i = 0; i < 40 && (!afterKey || afterKey.value.location === afterClick.value.location); i++) {
      await sleep(100);
      afterKey = await readerState();
    }
    assert.notEqual(afterKey.value.location, afterClick.value.location, 'the right arrow turned the page');
    assert.ok(afterKey.value.start > first.value.start);

    const frames = await shell.driver.findElements(By.css('[data-testid="epub-pages"] iframe'));
    for (const frame of frames) {
      await shell.driver.switchTo().frame(frame);
      const ran = await shell.driver.executeScript('return document.documentElement.getAttribute("data-book-script")');
      await shell.driver.switchTo().defaultContent();
      assert.equal(ran, null, 'the book\'s script did not run');
    }
  });

  it('serves nothing but the file cache through the asset protocol', async () => {
    writeFileSync(join(APP_DATA(shell.home), 'beside-the-cache.txt'), 'not for the page');
    const answer = await shell.inPage(async (path) => (await fetch(window.__LMF_SHELL__.convertFileSrc(path))).status, join(APP_DATA(shell.home), 'beside-the-cache.txt'));
    assert.deepEqual(answer, { ok: true, value: 403 });
  });
});
