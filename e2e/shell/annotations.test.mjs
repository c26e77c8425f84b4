// The annotation stage in the real shell, on the developer page /dev/annotations: a WebM clip on the
// page plays from the content service (made here with GStreamer's test source), and a link stored in a
// note opens through the desktop's opener while the window stays on the page.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { By } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const run = promisify(execFile);
const NOTE = '<p>Read <a href="https://example.org/from-note">the source</a> first.</p>';

describe('annotations in the real shell', () => {
  let content;
  let servers;
  let shell;

  before(async () => {
    content = mkdtempSync(join(tmpdir(), 'lmf-e2e-clips-'));
    // Three seconds of the test picture, in the format WebKit plays with what it brings.
    await run('gst-launch-1.0', ['-q', 'videotestsrc', 'num-buffers=90', '!', 'vp8enc', '!', 'webmmux', '!', 'filesink', `location=${join(content, 'clip.webm')}`]);
    [servers, shell] = await Promise.all([startLocalServers({ args: ['--content-dir', content] }), startShell()]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
    rmSync(content, { recursive: true, force: true });
  });

  const open = (query) => shell.driver.get(`${PAGE_ORIGIN}/dev/annotations?${query}`);

  it('plays a WebM clip on the page from the content service', async () => {
    await open(`media=${encodeURIComponent(`${servers.urls.content}/clip.webm`)}`);
    await until('the clip loaded', async () => {
      const { value } = await shell.inPage(() => (document.querySelector('[data-annotation-id="video"] video')?.readyState ?? 0) >= 1);
      return value;
    });
    await shell.driver.findElement(By.css('input[type="checkbox"]')).click();
    const { value: started } = await shell.inPage(() =>
      document.querySelector('[data-annotation-id="video"] video').play().then(() => true, (error) => String(error)),
    );
    assert.equal(started, true);
    const moved = await until('the clip playing', async () => {
      const { value } = await shell.inPage(() => document.querySelector('[data-annotation-id="video"] video').currentTime);
      return value > 0.5 ? value : 0;
    });
    assert.ok(moved > 0.5);
  });

  it('opens a note’s stored link through the desktop and stays on the page', async () => {
    const opened = join(shell.home, 'opened-urls.log');
    const before = existsSync(opened) ? readFileSync(opened, 'utf8') : '';
    await open(`html=${encodeURIComponent(NOTE)}`);
    const editable = await until('the page', () => shell.driver.findElement(By.css('input[type="checkbox"]')).catch(() => null));
    await editable.click();
    const link = await shell.driver.findElement(By.css('[data-annotation-id="note"] a'));
    assert.equal(await link.getAttribute('target'), '_blank');
    await link.click();
    const lines = await until('the link handed to the desktop', () => {
      const now = existsSync(opened) ? readFileSync(opened, 'utf8') : '';
      return now.length > before.length ? now.slice(before.length).trim().split('\n') : null;
    });
    assert.deepEqual(lines, ['https://example.org/from-note']);
    const { value: path } = await shell.inPage(() => window.location.pathname);
    assert.equal(path, '/dev/annotations');
    assert.ok(await shell.driver.findElement(By.css('[data-annotation-id="note"]')).isDisplayed());
  });
});
