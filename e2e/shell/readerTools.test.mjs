// The reader's media and image viewers in the real shell: an audio file in the media viewer (played from
// the shell's media server) and an image in the image viewer, each prepared by the reader page's loader,
// and the audio file's notes in the older Annotations sheet; and printing, in the probe build, whose print
// goes to a PDF file instead of the system's dialog.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { By } from 'selenium-webdriver';
import { PAGE_ORIGIN, PROBE_SHELL } from './harness.mjs';
import { withShellAndServers } from './suite.mjs';
import { until } from './until.mjs';

const run = promisify(execFile);

const open = (shell, servers, path, mode = 'loader=1') =>
  shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${mode}&file=${encodeURIComponent(`${servers.urls.content}${path}`)}`);

describe('media and images in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));

  it('plays an audio file in the media viewer, without a download entry', async () => {
    await open(shell, servers, '/lqs/bookbytes/morning-birdsong.wav');
    const media = await until('the media loaded', async () => {
      const { value } = await shell.inPage(() => {
        const element = document.querySelector('[data-testid="media-viewer"] video, [data-testid="media-viewer"] audio');
        return element && element.readyState > 0 ? { duration: element.duration, controls: element.controls, list: element.getAttribute('controlslist') } : null;
      });
      return value;
    });
    assert.equal(Math.round(media.duration), 3);
    assert.deepEqual({ controls: media.controls, list: media.list }, { controls: true, list: 'nodownload' });
  });

  it('shows an image centred in the image viewer', async () => {
    await open(shell, servers, '/lqs/thumbnail/morning-birdsong.png');
    const placed = await until('the image shown', async () => {
      const { value } = await shell.inPage(() => {
        const image = document.querySelector('[data-testid="image-viewer"] img');
        const viewer = document.querySelector('[data-testid="image-viewer"]');
        if (!image?.complete || !image.naturalWidth) return null;
        const a = image.getBoundingClientRect();
        const b = viewer.getBoundingClientRect();
        return { dx: Math.abs(a.left + a.width / 2 - (b.left + b.width / 2)), dy: Math.abs(a.top + a.height / 2 - (b.top + b.height / 2)) };
      });
      return value;
    });
    assert.ok(placed.dx < 2 && placed.dy < 2, `centred: ${JSON.stringify(placed)}`);
  });

  it('lists a media file’s note in the Annotations sheet', async () => {
    await open(shell, servers, '/lqs/bookbytes/morning-birdsong.wav', 'loader=1&modules=WebApp&user=shell-reader');
    await until('the media viewer', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-testid="media-viewer"]') && window.__LMF_READER_STORE__))).value);
    const put = await shell.inPage(() => {
      const store = window.__LMF_READER_STORE__;
      const { bookId } = store.getState().ReaderState.readerData;
      const at = new Date().toISOString();
      const note = { id: 'a'.repeat(24), book: bookId, author: 'shell-reader', type: 'Text', version: '2', bookType: 'MEDIA', color: '#FFF100', selectedText: '', text: 'The wren at 0:12', location: { pageNumber: 1 }, created: at, updated: at, deleted: false };
      store.dispatch({ type: 'annotations/deltaAnnotations', payload: [note] });
      return true;
    });
    assert.ok(put.ok, put.error);
    await (await shell.driver.findElement(By.css('button[aria-label="Annotations"]'))).click();
    const listed = await until('the note listed', async () => {
      const { value } = await shell.inPage(() => document.querySelector('.offcanvas[aria-label="Annotations"] [data-older-annotation]')?.textContent ?? '');
      return value;
    });
    assert.match(listed, /The wren at 0:12/);
    assert.match(listed, /Page: 1/);
  });
});

describe('printing in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started), { binary: PROBE_SHELL });

  it('prints the chosen pages from the print frame, one A4 sheet each, and nothing of the reader', async () => {
    await open(shell, servers, '/fixtures/reader-sample.pdf', 'loader=1&printable=1');
    await until('the first page', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] .textLayer span')))).value, 60_000);
    // The window is too narrow to pin the bars: a tap on the page brings them out, and the button is
    // pressed once the bar has slid in far enough to take the click.
    await shell.driver.findElement(By.css('#clickaway-listener')).click();
    await until('the print button pressed', async () => {
      const [print] = await shell.driver.findElements(By.css('button[aria-label="Print"]'));
      return print?.click().then(() => true, () => false);
    });
    const field = await until('the print dialog', async () => (await shell.driver.findElements(By.css('#lmf-print-pages')))[0]);
    await field.sendKeys('7-5,2');
    await (await shell.driver.findElement(By.xpath('//button[normalize-space(.)="Select"]'))).click();
    await until('the rendering finished', async () => (await shell.inPage(() => document.body.textContent.includes('Finished Rendering!'))).value, 60_000);
    // WebKit ignores window.print() in a page driven through WebDriver, which the dialog's "Print" calls;
    // the editing command prints the same frame through the same path, the view's print signal.
    assert.deepEqual(await shell.inPage(() => document.querySelector('iframe.lmf-print-frame').contentDocument.execCommand('print')), { ok: true, value: true });

    const printed = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'printed-1.pdf');
    await until('the printed file', () => existsSync(printed), 60_000, 200);
    const { stdout: info } = await run('pdfinfo', [printed]);
    assert.match(info, /^Pages:\s+4$/m);
    assert.match(info, /^Page size:\s+.*\(A4\)$/m);
    // The frame's page images in the order entered (page 6 is landscape), and no text: a print of the
    // reader itself would carry its bars and the pages' text layers.
    const { stdout: images } = await run('pdfimages', ['-list', printed]);
    const sizes = images.split('\n').slice(2).filter(Boolean).map((line) => {
      const [page, , , width, height] = line.trim().split(/\s+/);
      return `${page}:${Number(width) > Number(height) ? 'landscape' : 'portrait'}`;
    });
    assert.deepEqual(sizes, ['1:portrait', '2:landscape', '3:portrait', '4:portrait']);
    const { stdout: text } = await run('pdftotext', [printed, '-']);
    assert.equal(text.trim(), '');
  });
});
