// The shell's roads out of the window: the HTTP bridge with its cookie store, links handed to the
// desktop's default application, the services the page never calls, and the window state kept
// between runs.
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { startShell } from './harness.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

// A small origin: it sets and reports cookies, echoes requests, redirects, and streams slowly.
async function startOrigin() {
  const server = createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const url = new URL(request.url, 'http://x');
      if (url.pathname === '/login') {
        response.setHeader('Set-Cookie', ['session=s3cr3t; Path=/; Max-Age=3600; HttpOnly', 'visit=1; Path=/']);
        response.end('signed in');
      } else if (url.pathname === '/redirect') {
        response.writeHead(302, { Location: '/echo' }).end();
      } else if (url.pathname === '/stream') {
        response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
        let sent = 0;
        const tick = setInterval(() => {
          response.write(Buffer.alloc(64 * 1024, sent));
          if (++sent === 8) {
            clearInterval(tick);
            response.end();
          }
        }, 10);
      } else {
        response.setHeader('Content-Type', 'application/json');
        response.end(JSON.stringify({
          method: request.method,
          path: url.pathname,
          cookie: request.headers.cookie ?? null,
          custom: request.headers['x-custom'] ?? null,
          body: Buffer.concat(chunks).toString(),
        }));
      }
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}`, stop: () => server.close() };
}

// Runs one request through the bridge's steps in the page: { head, body (text), pieces }.
function bridgeFetch(shell, clientConfig) {
  return shell.inPage(async (config) => {
    const { invoke } = window.__LMF_SHELL__;
    const rid = await invoke('plugin:http|fetch', { clientConfig: config });
    const head = await invoke('plugin:http|fetch_send', { rid });
    const parts = [];
    for (;;) {
      const piece = await invoke('plugin:http|fetch_read_body', { rid: head.rid });
      if (piece === null) break;
      parts.push(new Uint8Array(piece));
    }
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) all.set(p, (at += p.length) - p.length);
    return { head, body: new TextDecoder().decode(all), pieces: parts.length, length: all.length };
  }, clientConfig);
}

describe('the HTTP bridge', () => {
  let shell;
  let origin;
  before(async () => {
    origin = await startOrigin();
    shell = await startShell();
  });
  after(async () => {
    await shell?.stop();
    origin?.stop();
  });

  it('sends the method, headers and body and follows redirects', async () => {
    const posted = await bridgeFetch(shell, {
      method: 'PUT',
      url: `${origin.url}/echo`,
      headers: [['X-Custom', 'yes'], ['Content-Type', 'text/plain']],
      data_b64: btoa('the body'),
    });
    assert.equal(posted.ok, true, posted.error);
    assert.equal(posted.value.head.status, 200);
    assert.deepEqual(JSON.parse(posted.value.body), { method: 'PUT', path: '/echo', cookie: null, custom: 'yes', body: 'the body' });
    const redirected = await bridgeFetch(shell, { method: 'GET', url: `${origin.url}/redirect` });
    assert.equal(redirected.value.head.url, `${origin.url}/echo`);
    assert.equal(JSON.parse(redirected.value.body).path, '/echo');
  });

  it('streams a body in pieces and stops one that is cancelled', async () => {
    const streamed = await bridgeFetch(shell, { method: 'GET', url: `${origin.url}/stream` });
    assert.equal(streamed.value.length, 8 * 64 * 1024);
    assert.ok(streamed.value.pieces > 1, 'the body arrives in pieces');
    const cancelled = await shell.inPage(async (url) => {
      const { invoke } = window.__LMF_SHELL__;
      const rid = await invoke('plugin:http|fetch', { clientConfig: { method: 'GET', url } });
      await invoke('plugin:http|fetch_send', { rid });
      await invoke('plugin:http|fetch_cancel_body', { rid });
      return invoke('plugin:http|fetch_read_body', { rid }).catch(String);
    }, `${origin.url}/stream`);
    assert.match(cancelled.value, /^The request \d+ is not in progress$/);
  });

  it('refuses what is not http or https, and reports a failed connection', async () => {
    for (const url of ['file:///etc/passwd', 'ftp://127.0.0.1/x']) {
      const refused = await shell.invoke('plugin:http|fetch', { clientConfig: { method: 'GET', url } });
      assert.deepEqual(refused, { ok: false, error: `url not allowed on the configured scope: ${url}` });
    }
    const failed = await bridgeFetch(shell, { method: 'GET', url: 'http://127.0.0.1:9/' });
    assert.equal(failed.ok, false);
    assert.match(failed.error, /^error sending request: /);
  });

  it('keeps its cookies in the application-data folder across a restart', async () => {
    await bridgeFetch(shell, { method: 'GET', url: `${origin.url}/login` });
    const same = await bridgeFetch(shell, { method: 'GET', url: `${origin.url}/echo` });
    assert.equal(JSON.parse(same.value.body).cookie, 'session=s3cr3t; visit=1');
    const jar = join(APP_DATA(shell.home), '.cookies');
    assert.ok(existsSync(jar));
    await shell.driver.close();
    await shell.exitCode();
    await shell.stop();
    shell = await startShell({ home: shell.home });
    const later = await bridgeFetch(shell, { method: 'GET', url: `${origin.url}/echo` });
    assert.equal(JSON.parse(later.value.body).cookie, 'session=s3cr3t; visit=1');
  });
});

describe('links and services outside the window', () => {
  let shell;
  let opened;
  before(async () => {
    shell = await startShell();
    // The desktop's default browser is a recorder of what it was given.
    opened = join(shell.home, 'opened.txt');
    const recorder = join(shell.home, 'browser.sh');
    writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
    chmodSync(recorder, 0o755);
    mkdirSync(join(shell.home, 'data', 'applications'), { recursive: true });
    writeFileSync(join(shell.home, 'data', 'applications', 'recorder.desktop'),
      `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=x-scheme-handler/https;\n`);
    const list = join(shell.home, 'config', 'mimeapps.list');
    writeFileSync(list, readFileSync(list, 'utf8') + 'x-scheme-handler/https=recorder.desktop\n');
  });
  after(() => shell?.stop());

  async function openedLinks(count) {
    for (let i = 0; i < 200; i++) {
      if (existsSync(opened)) {
        const lines = readFileSync(opened, 'utf8').trim().split('\n');
        if (lines.length >= count) return lines;
      }
      await new Promise((done) => setTimeout(done, 25));
    }
    return existsSync(opened) ? readFileSync(opened, 'utf8').trim().split('\n') : [];
  }

  it('opens a _blank link in the default browser and keeps one window', async () => {
    const { driver } = shell;
    await shell.inPage(() => {
      const link = Object.assign(document.createElement('a'), { id: 'out', href: 'https://example.org/away', target: '_blank', textContent: 'away' });
      document.body.prepend(link);
    });
    await (await driver.wait(until.elementLocated(By.id('out')), 5000)).click();
    assert.deepEqual(await openedLinks(1), ['https://example.org/away']);
    await shell.inPage(() => window.open('https://example.org/popup'));
    assert.equal((await driver.getAllWindowHandles()).length, 1, 'no second view');
    assert.equal(await driver.getCurrentUrl(), 'lmf://localhost/index.html', 'the page stays');
  });

  it('opens only http, https, mailto and tel', async () => {
    assert.deepEqual(await shell.invoke('plugin:opener|open_url', { url: 'https://example.org/direct' }), { ok: true, value: null });
    assert.deepEqual(await openedLinks(2), ['https://example.org/away', 'https://example.org/direct']);
    for (const [command, args, error] of [
      ['plugin:opener|open_url', { url: 'file:///etc/passwd' }, 'Not allowed to open url file:///etc/passwd'],
      ['plugin:opener|open_url', { url: 'mailto:a@example.org' }, 'Not allowed to open url mailto:a@example.org'],
      ['plugin:shell|open', { path: '/usr/bin/xterm' }, 'Not allowed to open path /usr/bin/xterm'],
      ['plugin:shell|execute', { program: 'sh', args: ['-c', 'id'] }, 'Command plugin:shell|execute not allowed by ACL'],
      ['plugin:web-auth|authenticate', {}, 'Web authentication is not used on the desktop'],
      ['plugin:updater|download_and_install', {}, "The framework's update service is not used: updates come through the program's own updater"],
    ]) {
      assert.deepEqual(await shell.invoke(command, args), { ok: false, error }, command);
    }
  });
});

describe('the window state', () => {
  it('is saved when the program ends and restored at the next start', async () => {
    let shell = await startShell();
    await shell.driver.close();
    assert.equal(await shell.exitCode(), 0);
    await shell.stop();
    const file = join(APP_DATA(shell.home), '.window-state.json');
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    assert.equal(saved.main.width, 800);
    assert.equal(saved.main.height, 600);
    assert.deepEqual([saved.main.maximized, saved.main.visible, saved.main.decorated, saved.main.fullscreen], [false, true, true, false]);

    writeFileSync(file, JSON.stringify({ main: { ...saved.main, width: 640, height: 480, x: 20, y: 30 } }));
    shell = await startShell({ home: shell.home });
    try {
      const size = await shell.inPage(() => [window.innerWidth, window.innerHeight]);
      assert.deepEqual(size.value, [640, 480]);
      assert.deepEqual(await shell.invoke('plugin:window-state|filename', {}), { ok: true, value: '.window-state.json' });
    } finally {
      await shell.stop();
    }
  });
});
