#!/usr/bin/env node
// Figures of the native shell, measured on the real program under Xvfb (after `make build`):
//   - cold start: from starting the program to the arrival of the page's first script (median of 10);
//   - the round trip of an inline command (get_pending_deep_link), in µs;
//   - a 200 MB raw-byte result from a task command to an ArrayBuffer in the page (probe build):
//     seconds, and the peak resident memory of the shell, its web process and its network process;
//   - raw-byte results in pieces of 256 KiB, as a response body is read through the shell: ms each.
//   node bench/shell.mjs [--runs 10] [--calls 2000] [--megabytes 200] [--pieces 400]
import { parseArgs } from 'node:util';
import { By, until } from 'selenium-webdriver';
import { PROBE_SHELL, SHELL, startShell } from '../e2e/shell/harness.mjs';
import { childNamed, median, memoryOf } from './figures.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '10' },
    calls: { type: 'string', default: '2000' },
    megabytes: { type: 'string', default: '200' },
    pieces: { type: 'string', default: '400' },
  },
});

async function coldStart(runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const shell = await startShell({ binary: SHELL });
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
    // The page's first script: the arrival of its entry module, on the web process's own clock.
    const arrived = await shell.inPage(() => {
      const entry = performance.getEntriesByType('resource').find((r) => r.initiatorType === 'script');
      return performance.timeOrigin + (entry ? entry.responseEnd : performance.now());
    });
    times.push(arrived.value - shell.started);
    await shell.stop();
  }
  return times;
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
const cold = await coldStart(runs);
console.log(`cold start to the page's first script: median ${median(cold).toFixed(0)} ms of ${runs} (${cold.map((t) => t.toFixed(0)).join(', ')})`);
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
