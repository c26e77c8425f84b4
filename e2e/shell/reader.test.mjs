// The reader in the real shell, as a user meets it: a cached book read from disk through the asset
// protocol, and nothing beside the file cache served as an asset. EPUB input: epubReader.test.mjs.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN } from './harness.mjs';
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

  it('serves nothing but the file cache through the asset protocol', async () => {
    writeFileSync(join(APP_DATA(shell.home), 'beside-the-cache.txt'), 'not for the page');
    const answer = await shell.inPage(async (path) => (await fetch(window.__LMF_SHELL__.convertFileSrc(path))).status, join(APP_DATA(shell.home), 'beside-the-cache.txt'));
    assert.deepEqual(answer, { ok: true, value: 403 });
  });
});
