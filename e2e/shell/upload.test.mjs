// Uploads as a user makes them: a file picked in an <input type=file>, sent as form data through the
// page's transport, on each road of the real shell: the HTTP bridge without a system proxy, app_fetch
// through the lab's squid behind one. The receiver checks the file's bytes as they arrive.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { startLab } from '../support/lab.mjs';
import { transportBundle } from '../support/transportBundle.mjs';
import { startUploadSink } from '../support/uploadSink.mjs';
import { freshHome, startShell } from './harness.mjs';

const NO_PROXY = { http_proxy: undefined, HTTP_PROXY: undefined, https_proxy: undefined, HTTPS_PROXY: undefined, all_proxy: undefined, ALL_PROXY: undefined, no_proxy: undefined, NO_PROXY: undefined };

describe('an upload from a file input in the real shell', () => {
  let lab;
  let sink;
  before(async () => {
    [lab, sink] = await Promise.all([startLab(), startUploadSink()]);
  });
  after(async () => {
    await sink?.close();
    await lab?.down();
  });

  for (const [road, proxied] of [
    ['directly over the HTTP bridge', false],
    ['through the lab\'s squid over app_fetch', true],
  ]) {
    it(`arrives byte for byte ${road}`, async () => {
      const home = freshHome();
      const file = join(home, 'lesson notes.bin');
      // Longer than one piece of the bridge, so it crosses in pieces.
      const bytes = randomBytes((10 << 20) + 5);
      writeFileSync(file, bytes);
      // The web view's automation link to the driver runs over 127.0.0.1 and must not go through the
      // proxy; the receiver is addressed as localhost, which it does not exempt.
      const shell = await startShell({ home, env: NO_PROXY, shellEnv: proxied ? { http_proxy: lab.basicProxy, no_proxy: '127.0.0.1' } : {} });
      try {
        await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);
        await shell.inPage(() => {
          const input = document.createElement('input');
          input.type = 'file';
          input.id = 'upload-file';
          document.body.prepend(input);
          return true;
        });
        await shell.driver.findElement(By.id('upload-file')).sendKeys(file);
        const answer = await shell.inPage(async (url) => {
          const picked = document.getElementById('upload-file').files[0];
          const form = new FormData();
          form.append('title', 'Week 1');
          form.append('file', picked, picked.name);
          const response = await window.lmfTransport.nativeFetch(url, { method: 'POST', body: form });
          return { status: response.status, proxy: await window.__LMF_SHELL__.invoke('should_use_proxy_fetch') };
        }, `${sink.url}/upload`);
        assert.equal(answer.ok, true, answer.error);
        assert.deepEqual(answer.value, { status: 200, proxy: proxied });
        const received = sink.received.at(-1);
        assert.match(received.type, /^multipart\/form-data; boundary=/);
        assert.deepEqual([received.fileLength, received.fileSha256], [bytes.length, createHash('sha256').update(bytes).digest('hex')]);
        const proxyLog = readFileSync(join(lab.dir, 'squid-basic', 'access.log'), 'utf8');
        assert.equal(proxyLog.includes(`POST ${sink.url}/upload`), proxied, 'the proxy saw the upload exactly when it leads out');
      } finally {
        await shell.stop();
      }
    });
  }
});
