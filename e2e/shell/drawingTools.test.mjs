// A teacher's Add resource in the real shell: a clip made here with GStreamer is picked in the dialog's
// file input and uploaded; the server keeps it byte for byte, and the clip placed on the page plays from
// the uploads and seeks.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { pickUpload, uploadAndAdd } from './addResource.mjs';
import { withShellAndServers } from './suite.mjs';
import { until } from './until.mjs';

const run = promisify(execFile);
const TEACHER = 'tessa.morgan@riverbend.example';
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('Add resource in the real shell', { timeout: 240_000 }, () => {
  let dir;
  let clip;
  let servers;
  let shell;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'lmf-e2e-upload-'));
    clip = join(dir, 'clip.webm');
    await run('gst-launch-1.0', ['-q', 'videotestsrc', 'num-buffers=90', '!', 'video/x-raw,framerate=30/1', '!', 'vp8enc', '!', 'webmmux', '!', 'filesink', `location=${clip}`]);
  });
  after(() => rmSync(dir, { recursive: true, force: true }));
  // The page's build reaches the API on its default port.
  withShellAndServers((started) => ({ servers, shell } = started), {}, { ports: { api: 4301 } });

  it('uploads a clip byte for byte, places it, and the placed clip seeks', async () => {
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: TEACHER } });
    const file = `${servers.urls.content}/fixtures/reader-sample.pdf`;
    const dialog = await pickUpload(shell, { accessToken, bookId: 'shell-upload-book', file, upload: clip });
    const since = Math.max(0, ...(await servers.control('/control/requests?service=api')).map((request) => request.seq));
    await uploadAndAdd(dialog);

    const placed = await until('the clip placed', async () => {
      const added = (await servers.control(`/control/requests?service=api&path=/api/v14/add/annotation&since=${since}`)).map((request) => JSON.parse(request.body));
      return added.find((item) => item.type === 'Media');
    }, 60_000);
    assert.match(placed.data.url, /\/uploads\/[^/]+\/clip\.webm$/);
    const stored = Buffer.from(await (await fetch(placed.data.url)).arrayBuffer());
    const sent = readFileSync(clip);
    assert.deepEqual([stored.length, sha256(stored)], [sent.length, sha256(sent)]);

    await until('the clip loaded', async () => (await shell.inPage(() => (document.querySelector('[data-pagenumber="1"] video')?.readyState ?? 0) >= 1)).value, 30_000);
    const { value: reached } = await shell.inPage(
      () =>
        new Promise((resolve) => {
          const video = document.querySelector('[data-pagenumber="1"] video');
          video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
          video.currentTime = 2;
        }),
    );
    assert.ok(reached >= 1.5, `seeked to ${reached}`);
  });
});
