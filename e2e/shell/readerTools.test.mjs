// The reader's media and image viewers in the real shell: an audio file in the media viewer (played from
// the shell's media server) and an image in the image viewer, each prepared by the reader page's loader.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { PAGE_ORIGIN } from './harness.mjs';
import { withShellAndServers } from './suite.mjs';
import { until } from './until.mjs';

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
});
