// Closing the real shell's window as a desktop does (WM_DELETE_WINDOW through libX11, desktop.py):
// the window stays until the page has settled its close work, then WebKit runs the before-unload
// handlers; it goes without waiting after 5 s, when its web process has ended, or when asked again.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, until as untilElement } from 'selenium-webdriver';
import { transportBundle } from '../support/transportBundle.mjs';
import { desktop, pixel } from './desktop.mjs';
import { freshHome, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');
const CUT = '[window] closing without waiting for the page';

async function shellOnPage(options) {
  const shell = await startShell(options);
  await shell.driver.wait(untilElement.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
  return shell;
}

function savedWindowState(home) {
  return JSON.parse(readFileSync(join(APP_DATA(home), '.window-state.json'), 'utf8')).main;
}

function webProcessesOf(pid) {
  const parentOf = (p) => {
    const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  };
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('WebKitWebProcess')) continue;
      for (let p = Number(entry), hops = 0; p > 1 && hops < 8; p = parentOf(p), hops++) {
        if (p !== pid) continue;
        found.push(Number(entry));
        break;
      }
    } catch {
      // the process ended meanwhile
    }
  }
  return found;
}

describe('closing the window', { timeout: 120_000 }, () => {
  it('closes at once with 0 when nothing on the page waits, and saves the window state', async () => {
    const shell = await shellOnPage();
    try {
      desktop(shell, shell.shellPid(), 'close');
      assert.equal(await shell.exitCode(), 0);
      assert.doesNotMatch(shell.stderr(), /\[window\]/);
      const state = savedWindowState(shell.home);
      assert.deepEqual([state.width, state.height, state.maximized, state.visible, state.fullscreen], [800, 600, false, true, false]);
    } finally {
      await shell.stop();
    }
  });

  const cuts = [
    { situation: 'the page has not settled after 5 s', meanwhile: async () => undefined, why: 'the page did not settle its close work within 5 s', atTheLimit: true },
    { situation: 'the user asks a second time', meanwhile: async (shell, pid) => desktop(shell, pid, 'close'), why: 'the window was asked to close a second time' },
    {
      situation: 'its web process ends',
      meanwhile: async (_shell, pid) => {
        const processes = await until('the web process', () => webProcessesOf(pid).length > 0 && webProcessesOf(pid));
        for (const p of processes) process.kill(p, 'SIGKILL');
      },
      why: "the page's web process has ended",
    },
  ];
  for (const { situation, meanwhile, why, atTheLimit = false } of cuts) {
    it(`goes without waiting for a page that never settles when ${situation}, with 0 and its window state`, async () => {
      const shell = await shellOnPage();
      try {
        await shell.driver.manage().window().setRect({ width: 640, height: 480 });
        // Its promise stays reachable, as a save waiting on the network is: WebKit answers a promise the
        // page let go of at once, as one that can never settle.
        const listening = await shell.inPage(() =>
          window.__LMF_SHELL__.listen('close-requested', () => new Promise((resolve) => (window.closeWork = resolve))).then(() => true),
        );
        assert.deepEqual(listening, { ok: true, value: true });
        const pid = shell.shellPid();
        const asked = performance.now();
        desktop(shell, pid, 'close');
        await sleep(300);
        await meanwhile(shell, pid);
        assert.equal(await shell.exitCode(8000), 0);
        const waited = performance.now() - asked;
        assert.ok(shell.stderr().includes(`${CUT}: ${why}`), shell.stderr());
        if (atTheLimit) assert.ok(waited >= 4950, `closed after ${Math.round(waited)} ms`);
        else assert.ok(waited < 4950, `closed after ${Math.round(waited)} ms, as if cut at 5 s`);
        const state = savedWindowState(shell.home);
        assert.deepEqual([state.width, state.height, state.maximized, state.visible, state.fullscreen], [640, 480, false, true, false]);
      } finally {
        await shell.stop();
      }
    });
  }
});

describe('closing the window while the page works', { timeout: 120_000 }, () => {
  let servers;
  let token;
  before(async () => {
    servers = await startLocalServers();
    ({ accessToken: token } = await servers.control('/control/tokens', { method: 'POST', body: { email: 'sam.lee@riverbend.example' } }));
  });
  after(() => servers?.stop());

  async function shellWithTransport(home) {
    const shell = await shellOnPage({ home });
    await shell.driver.executeScript(`${await transportBundle()};window.lmfTransport = lmfTransport;`);
    return shell;
  }

  it('waits for a handler that sends its request a second after the close was asked', async () => {
    const shell = await shellWithTransport(freshHome());
    try {
      const listening = await shell.inPage(
        (api) =>
          window.__LMF_SHELL__
            .listen('close-requested', async () => {
              await new Promise((done) => setTimeout(done, 1000));
              await window.lmfTransport.adaptiveFetch(`${api}/api/v14/close-probe`, { method: 'POST', body: 'last words' });
            })
            .then(() => true),
        servers.urls.api,
      );
      assert.deepEqual(listening, { ok: true, value: true });
      desktop(shell, shell.shellPid(), 'close');
      assert.equal(await shell.exitCode(), 0);
      assert.doesNotMatch(shell.stderr(), /\[window\]/);
      const received = await servers.control('/control/requests?service=api&path=/api/v14/close-probe');
      assert.deepEqual(received.map((r) => [r.method, r.body]), [['POST', 'last words']]);
    } finally {
      await shell.stop();
    }
  });

  it("keeps a change made at the close: the transport waits for the server's slow answer and caches it", async () => {
    const home = freshHome();
    await servers.control('/control/scripts', {
      method: 'POST',
      body: { service: 'api', path: '/api/v14/add/annotation', delayMs: 1000, body: { result: { id: 'srv-close' } } },
    });
    let shell = await shellWithTransport(home);
    try {
      await shell.inPage(
        (api, bearer) => {
          const headers = { Authorization: `Bearer ${bearer}`, 'Content-Type': 'application/json' };
          void window.lmfTransport.nativeFetch(`${api}/api/v14/add/annotation`, { method: 'POST', headers, body: { book: 'b1', text: 'closing note' } });
        },
        servers.urls.api,
        token,
      );
      desktop(shell, shell.shellPid(), 'close');
      assert.equal(await shell.exitCode(), 0);
      assert.doesNotMatch(shell.stderr(), /\[window\]/);
      const received = await servers.control('/control/requests?service=api&path=/api/v14/add/annotation');
      assert.equal(received.length, 1);
      await shell.stop();

      shell = await shellWithTransport(home);
      const cached = await shell.inPage(async (bearer) => {
        const t = window.lmfTransport;
        const user = t.extractUserIdFromAuthHeader({ Authorization: `Bearer ${bearer}` });
        return (await t.retrieveCollection('annotations', user)).map((note) => [note.id, note.text]);
      }, token);
      assert.deepEqual(cached, { ok: true, value: [['srv-close', 'closing note']] });
    } finally {
      await shell.stop();
    }
  });
});

describe("the page's before-unload prompt at the close", { timeout: 120_000 }, () => {
  it('appears once armed by a click; staying keeps the window and the next close asks again', async () => {
    const shell = await shellOnPage();
    const shots = freshHome();
    try {
      await shell.inPage(() =>
        document.body.addEventListener('click', () =>
          window.addEventListener('beforeunload', (event) => {
            event.preventDefault();
            event.returnValue = 'unsaved';
          }),
        ),
      );
      await shell.driver.findElement(By.css('[data-testid="sign-in-gate"]')).click();
      const pid = await shell.leaveToUser();
      // WebKit's prompt dims the whole page behind it.
      const corner = (name) => {
        desktop(shell, pid, 'shot', join(shots, name));
        return pixel(join(shots, name), 10, 10);
      };
      const open = corner('open.ppm');
      const dimmed = async () => until('the prompt', () => corner('prompt.ppm').every((value, i) => value < open[i] - 60), 10000, 100);

      desktop(shell, pid, 'close');
      await dimmed();
      desktop(shell, pid, 'key', 'Escape');
      await until('the prompt gone', () => corner('stayed.ppm').every((value, i) => value === open[i]), 10000, 100);

      desktop(shell, pid, 'close');
      await dimmed();
      desktop(shell, pid, 'key', 'Return');
      assert.equal(await shell.exitCode(), 0);
      assert.doesNotMatch(shell.stderr(), /\[window\]/, 'each close went through the page and its prompt');
    } finally {
      await shell.stop();
    }
  });
});
