// The shell's roads out of the window: the HTTP bridge with its cookie store, links handed to the
// desktop's default application, the services the page never calls, and the window state kept
// between runs.
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { Button, By, Key, until as driverUntil } from 'selenium-webdriver';
import { startShell } from './harness.mjs';
import { until } from './until.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

// A small origin: it sets and reports cookies, echoes requests, redirects, streams slowly, and serves
// a frame with a link that sends the top frame elsewhere. It notes every path it was asked for.
async function startOrigin() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push(request.url);
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      const url = new URL(request.url, 'http://x');
      if (url.pathname === '/login') {
        response.setHeader('Set-Cookie', ['session=s3cr3t; Path=/; Max-Age=3600; HttpOnly', 'visit=1; Path=/']);
        response.end('signed in');
      } else if (url.pathname === '/redirect') {
        response.writeHead(302, { Location: url.searchParams.get('to') ?? '/echo' }).end();
      } else if (url.pathname === '/frame-top') {
        const to = JSON.stringify(url.searchParams.get('to')).replace(/</g, '\\u003c');
        response.setHeader('Content-Type', 'text/html');
        response.end(`<!doctype html><a id="go" target="_top" href="">away</a><script>go.href = ${to};</script>`);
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
  return { url: `http://127.0.0.1:${server.address().port}`, seen, stop: () => server.close() };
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
  let origin;
  before(async () => {
    [origin, shell] = await Promise.all([startOrigin(), startShell()]);
    // The desktop's default browser, mail program and dialler are a recorder of what it was given.
    opened = join(shell.home, 'opened.txt');
    const recorder = join(shell.home, 'browser.sh');
    // It also notes the file mask it was started with, which must be the user's, not the program's own.
    writeFileSync(recorder, `#!/bin/sh\numask > '${opened}.umask'\nprintf '%s\\n' "$1" >> '${opened}'\n`);
    chmodSync(recorder, 0o755);
    mkdirSync(join(shell.home, 'data', 'applications'), { recursive: true });
    writeFileSync(join(shell.home, 'data', 'applications', 'recorder.desktop'),
      `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;\n`);
    const list = join(shell.home, 'config', 'mimeapps.list');
    writeFileSync(list, readFileSync(list, 'utf8') +
      'x-scheme-handler/https=recorder.desktop\nx-scheme-handler/mailto=recorder.desktop\nx-scheme-handler/tel=recorder.desktop\n');
  });
  after(async () => {
    await shell?.stop();
    origin?.stop();
  });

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

  // The page the window opened with is still there: its document, not only its address.
  async function assertPageStayed(what) {
    assert.equal((await shell.driver.getAllWindowHandles()).length, 1, `${what}: no second view`);
    assert.equal(await shell.driver.getCurrentUrl(), 'lmf://localhost/index.html', `${what}: the address stays`);
    assert.deepEqual(await shell.inPage(() => window.lmfStayed), { ok: true, value: true }, `${what}: the document stays`);
  }

  it('opens a _blank link and window.open in the default browser and keeps one window', async () => {
    const { driver } = shell;
    await shell.inPage(() => {
      window.lmfStayed = true;
      const link = Object.assign(document.createElement('a'), { id: 'out', href: 'https://example.org/away', target: '_blank', textContent: 'away' });
      // A page opens a window in answer to a click: WebKit lets no script open one unasked.
      const button = Object.assign(document.createElement('button'), { id: 'popup', textContent: 'popup' });
      button.addEventListener('click', () => window.open('https://example.org/popup'));
      document.body.prepend(link, button);
    });
    await (await driver.wait(driverUntil.elementLocated(By.id('out')), 5000)).click();
    assert.deepEqual(await openedLinks(1), ['https://example.org/away']);
    assert.equal(Number.parseInt(readFileSync(`${opened}.umask`, 'utf8'), 8), process.umask(), 'the browser keeps the user\'s file mask');
    await (await driver.findElement(By.id('popup'))).click();
    assert.deepEqual(await openedLinks(2), ['https://example.org/away', 'https://example.org/popup']);
    await assertPageStayed('window.open');
  });

  it('opens only http, https, mailto and tel', async () => {
    assert.deepEqual(await shell.invoke('plugin:opener|open_url', { url: 'https://example.org/direct' }), { ok: true, value: null });
    assert.deepEqual((await openedLinks(3)).slice(2), ['https://example.org/direct']);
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

  it('sends every link to the web, to mail or to a telephone out of the window, whatever its target or the keys held', async () => {
    const { driver } = shell;
    const before = (await openedLinks(3)).length;
    const links = [
      { id: 'plain', href: 'https://example.org/plain' },
      { id: 'self', href: 'https://example.org/self', target: '_self' },
      { id: 'top', href: 'https://example.org/top', target: '_top' },
      { id: 'mail', href: 'mailto:office@riverbend.example' },
      { id: 'phone', href: 'tel:+61312345678' },
      { id: 'keys', href: 'https://example.org/with-ctrl-and-shift' },
      { id: 'middle', href: 'https://example.org/middle-button' },
      { id: 'inner', href: 'https://example.org/clicked-on-its-image' },
    ];
    await shell.inPage((all) => {
      for (const { id, href, target = '' } of all) {
        const link = Object.assign(document.createElement('a'), { id, href, target, textContent: id });
        if (id === 'inner') link.replaceChildren(Object.assign(document.createElement('strong'), { id: 'inner-text', textContent: 'inner' }));
        document.body.prepend(link);
      }
    }, links);
    const element = (id) => driver.findElement(By.id(id));
    for (const id of ['plain', 'self', 'top', 'mail', 'phone']) await (await element(id)).click();
    await driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).click(await element('keys')).keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
    await driver.actions().move({ origin: await element('middle') }).press(Button.MIDDLE).release(Button.MIDDLE).perform();
    await (await element('inner-text')).click();
    const expected = links.map((link) => link.href);
    assert.deepEqual((await openedLinks(before + expected.length)).slice(before), expected);
    await assertPageStayed('links');
  });

  it('refuses every other load that would take the top frame away, while frames of other origins navigate themselves', async () => {
    const landing = (by) => `${origin.url}/echo?by=${by}`;
    const cases = [
      { what: 'a script setting the location', by: 'script', to: landing('script'), leave: (to) => (location.href = to) },
      {
        what: 'a redirect',
        by: 'redirect',
        to: `${origin.url}/redirect?to=${encodeURIComponent('/echo?by=redirect')}`,
        leave: (to) => location.assign(to),
      },
      {
        what: 'a form sent to the top frame',
        by: 'form',
        to: landing('form'),
        leave: (to) => {
          const form = Object.assign(document.createElement('form'), { action: to, method: 'post', target: '_top' });
          document.body.append(form);
          form.submit();
        },
      },
      {
        what: 'a link of a frame that targets the top',
        by: 'frame',
        to: `${origin.url}/frame-top?to=${encodeURIComponent(landing('frame'))}`,
        leave: async (to) => {
          // At the top, where the driver's click reaches it.
          const frame = Object.assign(document.createElement('iframe'), { id: 'framed', src: to });
          document.body.prepend(frame);
          await new Promise((done) => frame.addEventListener('load', done, { once: true }));
        },
        inFrame: 'framed',
      },
    ];
    const { driver } = shell;
    await shell.inPage(() => (window.lmfStayed = true));
    for (const { what, by, to, leave, inFrame } of cases) {
      await shell.inPage(leave, to);
      if (inFrame) {
        await driver.switchTo().frame(await driver.findElement(By.id(inFrame)));
        await (await driver.findElement(By.id('go'))).click();
        await driver.switchTo().defaultContent();
      }
      // The load got as far as its answer, where it is refused.
      await until(`the load of ${what}`, () => origin.seen.includes(`/echo?by=${by}`), 10_000);
      await assertPageStayed(what);
    }

    await shell.inPage((to) => {
      document.body.append(Object.assign(document.createElement('iframe'), { id: 'remote', src: to }));
    }, `${origin.url}/redirect?to=${encodeURIComponent('/echo?by=frame-itself')}`);
    await driver.switchTo().frame(await driver.wait(driverUntil.elementLocated(By.id('remote')), 5000));
    try {
      await driver.wait(async () => (await driver.executeScript('return location.href')).endsWith('/echo?by=frame-itself'), 5000);
    } finally {
      await driver.switchTo().defaultContent();
    }
    await assertPageStayed('a frame navigating itself');
  });

  it("leaves a link of the page's own origin to the page", async () => {
    const { driver } = shell;
    const before = (await openedLinks(1)).length;
    await shell.inPage(() => {
      document.body.prepend(Object.assign(document.createElement('a'), { id: 'inside', href: '/dev/kits', textContent: 'kits' }));
    });
    await (await driver.findElement(By.id('inside'))).click();
    await driver.wait(async () => (await driver.getCurrentUrl()) === 'lmf://localhost/dev/kits', 10000);
    assert.equal((await openedLinks(1)).length, before, 'nothing went to the desktop');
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
