#!/usr/bin/env node
// Figures of the native shell, measured on the real program under Xvfb (after `make build`):
//   - cold start, from the program's exec to what the user sees, in turns with a bare WebKitGTK window
//     (bench/bare-window, built with the shell) loading the same page files from a custom scheme, each
//     started the same way (through WebKit's WebDriver) and timed the same way: the moment of exec
//     against the page's own timeline. Signed in (a sign-in stored by an earlier run, Ava's library from
//     the local servers) to the library painted (the page's mark "lmf-library-painted", a frame after
//     the clouds list first drew); signed out to the first paint (WebKit's first contentful paint);
//     the bare window to its first paint and to its load event (every page file loaded, the entry
//     script run). WebKit records no resource timing for a custom scheme, so the page marks its moments;
//   - the round trip of an inline command (get_pending_deep_link), in µs;
//   - a 200 MB raw-byte result from a task command to an ArrayBuffer in the page (probe build):
//     seconds, and the peak resident memory of the shell, its web process and its network process;
//   - raw-byte results in pieces of 256 KiB, as a response body is read through the shell: ms each.
// The page's build talks to the local servers on their default ports (4300 to 4302): run it alone, in a
// network namespace.
//   node bench/shell.mjs [--runs 7] [--calls 2000] [--megabytes 200] [--pieces 400] [--shell BINARY --page-files DIR]
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { By, until } from 'selenium-webdriver';
import { freshHome, PROBE_SHELL, SHELL, startBus, startShell, useBrowser as makeDesktopBrowser } from '../e2e/shell/harness.mjs';
import { startLocalServers } from '../e2e/shell/servers.mjs';
import { until as waitUntil } from '../e2e/shell/until.mjs';
import { childNamed, inTurns, listMs, loadNote, median, memoryOf, ratio } from './figures.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    calls: { type: 'string', default: '2000' },
    megabytes: { type: 'string', default: '200' },
    pieces: { type: 'string', default: '400' },
    shell: { type: 'string', default: SHELL },
    'page-files': { type: 'string' },
  },
});
const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const BARE_WINDOW = join(top, process.env.BUILD ?? 'build', 'shell', 'bench', 'lumenleaf-bare-window');
// The bare window loads the page files the program was built with.
const PAGE_FILES = values['page-files'] ?? join(top, 'apps', 'reader-wrapper', 'dist');
const AVA = 'ava.patel@riverbend.example';
const PASSWORD = process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo';

// In the page: waits for a moment of its timeline and answers it in ms since the epoch, on the same
// clock as the moment of exec. `name` is a mark, or "first-contentful-paint", or "load".
const momentOf = (name) =>
  new Promise((done, fail) => {
    const started = Date.now();
    const look = () => {
      let at;
      if (name === 'load') at = performance.getEntriesByType('navigation')[0]?.loadEventEnd || undefined;
      else at = performance.getEntriesByName(name)[0]?.startTime;
      if (at !== undefined) return done(performance.timeOrigin + at);
      if (Date.now() - started > 60_000) return fail(new Error(`no ${name} on the page's timeline`));
      setTimeout(look, 20);
    };
    look();
  });

async function timedStart({ binary, home, args = [] }, moments) {
  const shell = await startShell({ binary, home, args });
  try {
    await shell.driver.manage().setTimeouts({ script: 90_000 });
    const exec = shell.execAt();
    const figures = {};
    for (const name of moments) {
      const moment = await shell.inPage(momentOf, name);
      if (!moment.ok) throw new Error(moment.error);
      figures[name] = moment.value - exec;
    }
    return figures;
  } finally {
    await shell.stop();
  }
}

async function coldStart(runs) {
  const bus = await startBus();
  process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  const servers = await startLocalServers({ ports: { accounts: 4302, api: 4301, content: 4300 } });
  try {
    // Ava signs in once through the system browser, as a user does; every later start finds her sign-in.
    const signedIn = freshHome();
    makeDesktopBrowser(signedIn, `${process.execPath} --import ${join(top, 'node_modules/tsx/dist/loader.mjs')} ${join(top, 'e2e/shell/test-browser.ts')} %u`);
    writeFileSync(join(signedIn, 'test-browser-user.json'), JSON.stringify({ email: AVA, password: PASSWORD }));
    const first = await startShell({ binary: values.shell, home: signedIn });
    try {
      await waitUntil('the signed-in library', async () => (await first.inPage(() => performance.getEntriesByName('lmf-library-painted').length > 0)).value, 60_000, 100);
    } finally {
      await first.stop();
    }
    const signedOut = freshHome();
    const bare = freshHome();
    const figures = await inTurns(runs, {
      signedIn: () => timedStart({ binary: values.shell, home: signedIn }, ['lmf-library-painted']),
      signedOut: () => timedStart({ binary: values.shell, home: signedOut }, ['first-contentful-paint']),
      bare: () => timedStart({ binary: BARE_WINDOW, home: bare, args: [PAGE_FILES] }, ['first-contentful-paint', 'load']),
    });
    return {
      library: figures.signedIn.map((f) => f['lmf-library-painted']),
      signedOut: figures.signedOut.map((f) => f['first-contentful-paint']),
      barePaint: figures.bare.map((f) => f['first-contentful-paint']),
      bareLoad: figures.bare.map((f) => f.load),
    };
  } finally {
    await servers.stop();
    bus.stop();
  }
}

async function roundTrip(calls) {
  const shell = await startShell({ binary: SHELL });
  const result = await shell.inPage(async (n) => {
    const bridge = window.__LMF_SHELL__;
    for (let i = 0; i < 50; i++) await bridge.invoke('get_pending_deep_link');
    const start = performance.now();
    for (let i = 0; i < n; i++) await bridge.invoke('get_pending_deep_link');
    return ((performance.now() - start) * 1000) / n;
  }, calls);
  await shell.stop();
  return result.value;
}

async function rawBytes(megabytes) {
  const shell = await startShell({ binary: PROBE_SHELL });
  await shell.driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
  const pid = shell.shellPid();
  const web = childNamed(pid, 'WebKitWebProcess');
  const network = childNamed(pid, 'WebKitNetworkProcess');
  const before = { shell: memoryOf(pid), web: memoryOf(web), network: memoryOf(network) };
  const size = megabytes * 1000 * 1000;
  const result = await shell.inPage(async (n) => {
    const start = performance.now();
    const buffer = await window.__LMF_SHELL__.invoke('probe_bytes', { size: n });
    return { seconds: (performance.now() - start) / 1000, length: buffer.byteLength };
  }, size);
  const after = { shell: memoryOf(pid), web: memoryOf(web), network: memoryOf(network) };
  await shell.stop();
  if (result.value.length !== size) throw new Error(`got ${result.value.length} bytes`);
  const mb = (bytes) => Math.round(bytes / 1e6);
  return {
    seconds: result.value.seconds,
    shell: { before: mb(before.shell.rss), peak: mb(after.shell.peak), growth: mb(after.shell.peak - before.shell.rss) },
    web: { before: mb(before.web.rss), peak: mb(after.web.peak), growth: mb(after.web.peak - before.web.rss) },
    network: { growth: mb(after.network.peak - before.network.rss) },
  };
}

async function pieces(count) {
  const shell = await startShell({ binary: PROBE_SHELL });
  const result = await shell.inPage(async (n) => {
    const bridge = window.__LMF_SHELL__;
    for (let i = 0; i < 20; i++) await bridge.invoke('probe_bytes', { size: 256 * 1024 });
    const start = performance.now();
    for (let i = 0; i < n; i++) await bridge.invoke('probe_bytes', { size: 256 * 1024 });
    return (performance.now() - start) / n;
  }, count);
  await shell.stop();
  return result.value;
}

const runs = Number(values.runs);
console.log(`median of ${runs} rounds in turns; ${loadNote()} at the start`);
const cold = await coldStart(runs);
const ms = (xs) => `${median(xs).toFixed(0)} ms   [${listMs(xs)}]`;
console.log(`bare window, exec to its first paint:        ${ms(cold.barePaint)}`);
console.log(`bare window, exec to its load event:         ${ms(cold.bareLoad)}`);
console.log(`signed out, exec to the first paint:         ${ms(cold.signedOut)}; ${ratio(median(cold.signedOut), median(cold.barePaint))} the bare window's first paint`);
console.log(`signed in, exec to the library painted:      ${ms(cold.library)}; ${ratio(median(cold.library), median(cold.barePaint))} the bare window's first paint, ${ratio(median(cold.library), median(cold.bareLoad))} its load event`);
console.log(`${loadNote()} after the cold starts`);
console.log(`inline command round trip: ${(await roundTrip(Number(values.calls))).toFixed(0)} µs`);
const bytes = await rawBytes(Number(values.megabytes));
console.log(
  `${values.megabytes} MB raw-byte result to an ArrayBuffer: ${bytes.seconds.toFixed(2)} s; ` +
    `peak RSS shell ${bytes.shell.peak} MB (+${bytes.shell.growth} MB over ${bytes.shell.before} MB), ` +
    `web process ${bytes.web.peak} MB (+${bytes.web.growth} MB over ${bytes.web.before} MB), ` +
    `network process +${bytes.network.growth} MB`,
);
const each = await pieces(Number(values.pieces));
console.log(`raw-byte results of 256 KiB: ${each.toFixed(2)} ms each (${(0.262144 / (each / 1000)).toFixed(0)} MB/s)`);
