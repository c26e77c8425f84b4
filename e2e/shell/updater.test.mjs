// The updater in the real shell: the local feed offers a signed test release of the program, made
// by the release's own installer maker. The page's prompt offers it; a bad release is refused with
// its text while the program keeps running and nothing is written or run; the good one, accepted
// with "Try again", is installed: the installer runs with the mode's switches, the program ends
// with 0, and the installer replaces it and starts it again.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, readlinkSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { By, until as driverUntil } from 'selenium-webdriver';
import { freshHome, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(top, process.env.BUILD ?? 'build', 'shell');
// The test build of the program: the test update key, the feed on a fixed loopback port.
const settings = JSON.parse(readFileSync(join(build, 'lumenleaf-update-test.json'), 'utf8'));
const testKey = join(settings.testKeyDir, 'test-update.key');
const tools = join(top, 'shell/installer');
const FEED = '/api/lmf/v14/desktopUpdate';

const base64 = (file) => readFileSync(file).toString('base64');
const sign = (file, version, key = testKey) => execFileSync(join(tools, 'sign-run'), [key, file, version]).toString().trim();
const minisign = (...args) => execFileSync('minisign', args, { stdio: ['ignore', 'ignore', 'pipe'] });

function processesOf(executable) {
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return readlinkSync(`/proc/${pid}/exe`) === executable;
      } catch {
        return false;
      }
    })
    .map(Number);
}

describe('the updater in the real shell', () => {
  let servers;
  let shell;
  let home;
  let program;
  let updates;
  const release = {};

  const publish = (signature, installer = release.run, delivery = undefined) =>
    servers.control('/control/updates', {
      method: 'PUT',
      body: {
        manifest: {
          version: '6.2.0',
          notes: 'Faster search.\nFewer crashes.',
          pub_date: '2025-03-01T10:00:00Z',
          mandatory: false,
          platforms: {
            'linux-x86_64': { signature, url: `${servers.urls.api}${FEED}/installers/Lumenleaf_6.2.0.run` },
          },
        },
        installers: [{ name: 'Lumenleaf_6.2.0.run', path: installer, delivery }],
      },
    });
  const written = () => (existsSync(updates) ? readdirSync(updates).filter((name) => name.startsWith('Lumenleaf_update_')) : []);

  before(async () => {
    servers = await startLocalServers({ ports: { api: Number(new URL(settings.apiOrigin).port) } });
    home = freshHome();
    updates = join(home, 'cache/com.lumenleaf.nativeapp/updates');
    mkdirSync(join(home, 'app'));
    program = join(home, 'app/lumenleaf');
    copyFileSync(join(build, 'lumenleaf-update-test'), program);

    // The release: the same program in the release's installer (which strips it, so the installed
    // program shows whether it was replaced), signed with the test key.
    const dir = join(home, 'release');
    mkdirSync(dir);
    release.run = join(dir, 'Lumenleaf_6.2.0.run');
    execFileSync(join(tools, 'make-run'), [program, '6.2.0', release.run]);
    execFileSync('strip', ['-o', join(dir, 'payload'), program]);
    release.payload = readFileSync(join(dir, 'payload'));
    release.signature = sign(release.run, '6.2.0');
    // A genuine installer whose signature names another version.
    copyFileSync(release.run, join(dir, 'replayed.run'));
    release.replayed = sign(join(dir, 'replayed.run'), '6.1.0');
    minisign('-S', '-l', '-s', testKey, '-m', release.run, '-x', join(dir, 'legacy.minisig'));
    release.legacy = base64(join(dir, 'legacy.minisig'));
    minisign('-G', '-W', '-p', join(dir, 'other.pub'), '-s', join(dir, 'other.key'));
    copyFileSync(release.run, join(dir, 'other.run'));
    release.otherKey = sign(join(dir, 'other.run'), '6.2.0', join(dir, 'other.key'));
    const flipped = readFileSync(release.run);
    flipped[flipped.length >> 1] ^= 1;
    release.flipped = join(dir, 'flipped.run');
    writeFileSync(release.flipped, flipped);

    // What the prompt offers 10 s after start: a valid manifest whose installer has been tampered with.
    await publish(release.signature, release.flipped, { pieceBytes: 32 * 1024, pauseMs: 60 });
    shell = await startShell({ binary: program, home });
  });

  after(async () => {
    await shell?.stop();
    for (const pid of processesOf(program)) process.kill(pid, 'SIGTERM');
    await servers?.stop();
  });

  const button = (name) => shell.driver.findElement(By.xpath(`//div[@role='dialog']//button[normalize-space()='${name}']`));

  it('offers the release in the prompt and shows why a bad one was refused', async () => {
    const dialog = await shell.driver.wait(driverUntil.elementLocated(By.css('[role="dialog"]')), 20000);
    // Visible text only: wait for the dialog's opening animation.
    await shell.driver.wait(driverUntil.elementTextMatches(dialog, /Update available/), 10000);
    const text = await dialog.getText();
    assert.match(text, /Update available/);
    assert.match(text, /Version 6\.2\.0 is available — you have 6\.1\.14\./);
    assert.match(text, /Faster search\.\nFewer crashes\./);
    await button('Install now').click();
    const progress = await shell.driver.wait(
      driverUntil.elementLocated(By.xpath("//div[@role='dialog']//p[starts-with(normalize-space(), 'Downloading… ') and contains(., ' MB of ')]")),
      10000,
    );
    await shell.driver.wait(driverUntil.elementTextMatches(progress, /MB of/), 10000);
    assert.match(await progress.getText(), /^Downloading… \d+\.\d MB of \d+\.\d MB$/);
    assert.ok(await dialog.findElement(By.css('[role="progressbar"]')).isDisplayed());
    const alert = await shell.driver.wait(driverUntil.elementLocated(By.css('[role="alert"]')), 20000);
    await shell.driver.wait(driverUntil.elementTextMatches(alert, /could not be installed/), 10000);
    assert.equal(await alert.getText(), 'The update could not be installed: Update signature verification failed');
    assert.ok(await button('Try again').isDisplayed());
    assert.deepEqual(written(), []);
  });

  it('checks the feed for this platform and version, without a token', async () => {
    await publish(release.signature);
    assert.deepEqual(await shell.invoke('updater_check', { token: null }), {
      ok: true,
      value: {
        available: true,
        version: '6.2.0',
        current_version: '6.1.14',
        notes: 'Faster search.\nFewer crashes.',
        pub_date: '2025-03-01T10:00:00Z',
        mandatory: false,
      },
    });
    const request = (await servers.control(`/control/requests?path=${FEED}`)).at(-1);
    assert.deepEqual(request.query, { brand: 'lumenleaf', target: 'linux-x86_64', currentVersion: '6.1.14' });
    assert.equal(request.headers.authorization, undefined);
  });

  it('refuses every bad release with its text, writes and runs nothing, and keeps running', async () => {
    const refused = 'Update signature verification failed';
    const cases = [
      ['a flipped byte', release.signature, release.flipped, refused],
      ['a legacy signature', release.legacy, release.run, refused],
      ['another key', release.otherKey, release.run, refused],
      ['an older release replayed', release.replayed, release.run, refused],
      ['a garbled signature', '!!', release.run, 'Invalid signature base64: Invalid symbol 33, offset 0.'],
    ];
    for (const [name, signature, installer, text] of cases) {
      await publish(signature, installer);
      assert.deepEqual(await shell.invoke('updater_download_and_install', { token: null }), { ok: false, error: text }, name);
      assert.deepEqual(written(), [], name);
    }
    await servers.control('/control/updates', { method: 'DELETE' });
    assert.deepEqual(await shell.invoke('updater_download_and_install', { token: null }), {
      ok: false,
      error: 'No update available',
    });
    assert.equal(shell.shellPid() !== undefined, true, 'the program still runs');
  });

  it('reports the download to the page while it runs', async () => {
    await publish(release.signature, release.flipped, { pieceBytes: 256 * 1024, pauseMs: 2 });
    const seen = await shell.inPage(async () => {
      const events = [];
      const unlisten = await window.__LMF_SHELL__.listen('update-progress', (event) => events.push(event.payload));
      const outcome = await window.__LMF_SHELL__.invoke('updater_download_and_install', { token: null }).then(
        () => 'resolved',
        (error) => String(error),
      );
      unlisten();
      return { events, outcome };
    });
    const { events, outcome } = seen.value;
    assert.equal(outcome, 'Update signature verification failed');
    assert.ok(events.length > 2, `progress events: ${events.length}`);
    assert.deepEqual(Object.keys(events[0]).sort(), ['downloaded', 'percentage', 'total']);
    assert.equal(events.at(-1).percentage, 100);
    assert.equal(events.at(-1).downloaded, readFileSync(release.flipped).length);
    for (let i = 1; i < events.length; i++) assert.ok(events[i].percentage > events[i - 1].percentage);
  });

  it('installs on Try again: the installer runs with the switches, the program ends with 0 and starts again', async () => {
    await publish(release.signature);
    await button('Try again').click();
    assert.equal(await shell.exitCode(20000), 0);

    const log = join(updates, 'Lumenleaf_update_6.2.0.run.log');
    const outcome = /installed version|nothing was changed|cannot|damaged/;
    const text = await until('the installer to finish', () => existsSync(log) && outcome.test(readFileSync(log, 'utf8')) && readFileSync(log, 'utf8'));
    assert.match(text, /started with: \/P \/R \/UPDATE \/ARGS --automation/);
    assert.match(text, /installed version 6\.2\.0/);
    assert.ok(readFileSync(program).equals(release.payload), 'the program was replaced by the release');
    assert.deepEqual(written(), ['Lumenleaf_update_6.2.0.run', 'Lumenleaf_update_6.2.0.run.log']);
    const restarted = await until('the program to start again', () => processesOf(program)[0]);
    assert.ok(restarted > 0);
  });
});
