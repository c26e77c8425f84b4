// The reader in the real shell, as a user meets it: a cached book read from disk through the asset
// protocol, nothing beside the file cache served as an asset, a JPEG 2000 picture drawn with the PDF
// engine's decoder from the page table, and the offline screen for a book behind a system proxy that
// cannot be reached. EPUB input: epubReader.test.mjs.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { withShellAndServers } from './suite.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

describe('the reader in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));

  // The loader road: inside the shell it looks in the file cache first.
  const open = (file, mode = 'loader=1') =>
    shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${mode}&file=${encodeURIComponent(`${servers.urls.content}/fixtures/${file}`)}`);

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

  it('draws a PDF\'s JPEG 2000 picture with the engine\'s decoder from the page table', async () => {
    await open('jpx-picture.pdf');
    await shell.driver.wait(until.elementLocated(By.css('[data-pagenumber="1"] .page[data-loaded="true"] canvas')), 30_000);
    // The picture's field (red) and the square in its middle (blue), read off the drawn page: the
    // picture sits at (150, 450) in points from an A4 page's bottom-left corner, 288 points square.
    // The page is drawn again once its size settles, so the colours are read until they hold.
    const near = (color, wanted) => color?.every((value, i) => Math.abs(value - wanted[i]) < 40);
    let colors;
    for (let i = 0; i < 50 && !(near(colors?.field, [200, 30, 30]) && near(colors?.square, [30, 30, 200])); i++) {
      if (i) await sleep(200);
      const answer = await shell.inPage(() => {
        const canvas = document.querySelector('[data-pagenumber="1"] .page[data-loaded="true"] .canvasWrapper canvas');
        if (!canvas) return undefined;
        const context = canvas.getContext('2d');
        const at = (x, y) => {
          const px = Math.floor(((150 + x * 288) / 595) * canvas.width);
          const py = Math.floor((1 - (450 + y * 288) / 842) * canvas.height);
          return Array.from(context.getImageData(px, py, 1, 1).data.slice(0, 3));
        };
        return { field: at(0.1, 0.9), square: at(0.5, 0.5) };
      });
      assert.equal(answer.ok, true, answer.error);
      colors = answer.value;
    }
    assert.ok(near(colors?.field, [200, 30, 30]), `the picture's field is drawn: ${colors?.field}`);
    assert.ok(near(colors?.square, [30, 30, 200]), `its square is drawn: ${colors?.square}`);
  });

  it('serves nothing but the file cache through the asset protocol', async () => {
    writeFileSync(join(APP_DATA(shell.home), 'beside-the-cache.txt'), 'not for the page');
    const answer = await shell.inPage(async (path) => (await fetch(window.__LMF_SHELL__.convertFileSrc(path))).status, join(APP_DATA(shell.home), 'beside-the-cache.txt'));
    assert.deepEqual(answer, { ok: true, value: 403 });
  });
});

describe('a book behind a system proxy that cannot be reached, in the real shell', () => {
  let servers;
  let shell;
  before(async () => {
    servers = await startLocalServers();
    // A port with nothing behind it: every download goes to the proxy and fails to connect.
    const closed = createServer();
    await new Promise((listening) => closed.listen(0, '127.0.0.1', listening));
    const port = closed.address().port;
    await new Promise((gone) => closed.close(gone));
    // WebDriver reaches the shell on 127.0.0.1, which stays off the proxy; the servers' addresses name
    // localhost, which does not.
    shell = await startShell({ shellEnv: { http_proxy: `http://127.0.0.1:${port}`, no_proxy: '127.0.0.1' } });
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  it('shows the offline screen for a book that is not on this device', async () => {
    assert.match(servers.urls.content, /^http:\/\/localhost:/);
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?loader=1&file=${encodeURIComponent(`${servers.urls.content}/fixtures/eight-chapters.epub`)}`);
    await shell.driver.wait(until.elementLocated(By.xpath('//*[text()="Download required for offline access"]')), 30_000);
    const logged = await servers.control('/control/requests?service=content');
    assert.deepEqual(logged.filter((r) => r.path.includes('eight-chapters.epub')), [], 'nothing reached the server past the proxy');
  });
});
