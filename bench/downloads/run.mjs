#!/usr/bin/env node
// A large download through the real commands of the real shell under Xvfb (after `make build`), as the
// page meets them, next to curl fetching the same URL from the local servers' content service:
//   - download_file_to_memory: from the call to the ArrayBuffer in the page, progress events heard,
//     next to `curl -o /dev/shm/FILE`; the shell's and the web process's peak resident memory over
//     what they held before, against the file's size;
//   - download_file: from the call to its answer with the cache file complete, progress events heard,
//     next to `curl -o FILE` into the same folder.
// Each figure is the median of the rounds, taken in turns with its reference (curl, command, curl,
// command ...). `--proxy` adds the road through a local squid (the shell then sees a system proxy).
// The shell opens ports: run it inside a network namespace, as the tests run.
//   node bench/downloads/run.mjs [--megabytes 200] [--runs 5] [--proxy] [--shell BINARY]
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { SHELL, startShell } from '../../e2e/shell/harness.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { childNamed, inTurns, listMs, loadNote, median, memoryOf, ratio, resetPeak } from '../figures.mjs';

const { values } = parseArgs({
  options: {
    megabytes: { type: 'string', default: '200' },
    runs: { type: 'string', default: '5' },
    proxy: { type: 'boolean', default: false },
    shell: { type: 'string', default: SHELL },
  },
});
const size = Number(values.megabytes) * 1024 * 1024;
const runs = Number(values.runs);
const MiB = 1024 * 1024;

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

/** A squid on loopback that caches nothing, for the road through a system proxy. */
async function startSquid(work) {
  const port = await freePort();
  const dir = join(work, 'squid');
  mkdirSync(dir);
  if (process.getuid?.() === 0) execFileSync('chown', ['proxy', dir]);
  const conf = join(work, 'squid.conf');
  writeFileSync(
    conf,
    [
      `http_port 127.0.0.1:${port}`,
      'http_access allow localhost',
      'http_access deny all',
      'cache deny all',
      'via off',
      `pid_filename ${dir}/squid.pid`,
      `cache_log ${dir}/cache.log`,
      'access_log none',
      'visible_hostname bench',
      'shutdown_lifetime 0 seconds',
      '',
    ].join('\n'),
  );
  const squid = spawn('squid', ['-N', '-f', conf], { stdio: 'ignore' });
  for (let i = 0; i < 200; i++) {
    try {
      await fetch(`http://127.0.0.1:${port}/`);
      break;
    } catch {
      await sleep(50);
    }
  }
  return { url: `http://127.0.0.1:${port}`, stop: () => squid.kill() };
}

/** curl's own time for the whole transfer into `output`, in seconds. */
function curl(url, output, proxy) {
  const args = ['-sS', '-o', output, '-w', '%{time_total}', ...(proxy ? ['-x', proxy] : ['--noproxy', '*']), url];
  return Number(execFileSync('curl', args, { encoding: 'utf8' }));
}

// In the page: one command, timed from the call to its answer as the page has it, with the progress
// events it heard.
const inPage = (command, args) =>
  new Promise((done, fail) => {
    const bridge = window.__LMF_SHELL__;
    let events = 0;
    let last;
    bridge
      .listen('download-progress', ({ payload }) => {
        if (payload.id !== args.id) return;
        events += 1;
        last = payload.percentage;
      })
      .then(async (unlisten) => {
        const start = performance.now();
        const answer = await bridge.invoke(command, args);
        const seconds = (performance.now() - start) / 1000;
        unlisten();
        done({ seconds, events, last, length: answer instanceof ArrayBuffer ? answer.byteLength : undefined, answer: answer instanceof ArrayBuffer ? undefined : answer });
      })
      .catch((error) => fail(String(error)));
  });

async function road(name, proxy, url) {
  const home = mkdtempSync(join(tmpdir(), 'lmf-bench-downloads-'));
  const shell = await startShell({ binary: values.shell, home, shellEnv: proxy ? { http_proxy: proxy, no_proxy: '' } : {} });
  const cache = join(home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
  const shm = `/dev/shm/lmf-bench-${process.pid}`;
  try {
    await shell.driver.manage().setTimeouts({ script: 600_000 });
    const pid = shell.shellPid();
    const web = childNamed(pid, 'WebKitWebProcess');
    const command = async (kind, round) => {
      const filename = `bench-${kind}-${round}.bin`;
      const before = { shell: memoryOf(pid).rss, web: memoryOf(web).rss };
      resetPeak(pid);
      resetPeak(web);
      const id = `${kind}-${round}-${Date.now()}`;
      const answer = await shell.inPage(inPage, kind, { id, url, filename, headers: { accept: '*/*' } });
      if (!answer.ok) throw new Error(`${kind}: ${answer.error}`);
      const figures = answer.value;
      const peaks = { shell: memoryOf(pid).peak - before.shell, web: memoryOf(web).peak - before.web };
      const file = join(cache, filename);
      if (kind === 'download_file_to_memory') {
        if (figures.length !== size) throw new Error(`${kind} gave ${figures.length} bytes, not ${size}`);
        // The cache file is written behind the answer; the next round waits for it.
        for (let waited = 0; !(existsSync(file) && statSync(file).size === size) && waited < 60_000; waited += 50) await sleep(50);
      } else if (!figures.answer?.success || statSync(file).size !== size) {
        throw new Error(`${kind}: ${JSON.stringify(figures.answer)}`);
      }
      rmSync(file, { force: true });
      return { ...figures, peaks };
    };
    const figures = await inTurns(runs, {
      'curl -o /dev/shm/FILE': () => {
        const seconds = curl(url, shm, proxy);
        rmSync(shm, { force: true });
        return seconds;
      },
      download_file_to_memory: (round) => command('download_file_to_memory', round),
      'curl -o FILE': () => {
        const out = join(cache, 'curl.bin');
        const seconds = curl(url, out, proxy);
        rmSync(out, { force: true });
        return seconds;
      },
      download_file: (round) => command('download_file', round),
    });
    const rate = (seconds) => `${(size / MiB / seconds).toFixed(0)} MiB/s`;
    const seconds = (xs) => xs.map((x) => (typeof x === 'number' ? x : x.seconds));
    console.log(`${name} road:`);
    for (const [label, reference] of [
      ['download_file_to_memory', 'curl -o /dev/shm/FILE'],
      ['download_file', 'curl -o FILE'],
    ]) {
      const ref = median(figures[reference]);
      const own = median(seconds(figures[label]));
      const runsOf = figures[label];
      console.log(`  ${reference.padEnd(24)} ${ref.toFixed(3)} s (${rate(ref)})   [${listMs(figures[reference], 3)}]`);
      console.log(
        `  ${label.padEnd(24)} ${own.toFixed(3)} s (${rate(own)}), ${ratio(ref, own)} curl's speed   [${listMs(seconds(runsOf), 3)}]; ` +
          `${median(runsOf.map((r) => r.events))} progress events, the last ${runsOf[0].last}; ` +
          `peak growth: shell ${(median(runsOf.map((r) => r.peaks.shell)) / size).toFixed(2)} × the file, ` +
          `web process ${(median(runsOf.map((r) => r.peaks.web)) / size).toFixed(2)} ×`,
      );
    }
  } finally {
    await shell.stop();
    rmSync(shm, { force: true });
    rmSync(home, { recursive: true, force: true });
  }
}

const work = mkdtempSync(join(tmpdir(), 'lmf-bench-squid-'));
const servers = await startLocalServers();
const squid = values.proxy ? await startSquid(work) : undefined;
try {
  const url = `${servers.urls.content}/test/file/${size}`;
  console.log(`${values.megabytes} MiB from ${url}; median of ${runs} rounds in turns; ${loadNote()} at the start`);
  await road('direct', undefined, url);
  if (squid) await road(`through squid (${squid.url})`, squid.url, url);
  console.log(`${loadNote()} at the end`);
} finally {
  squid?.stop();
  await servers.stop();
  rmSync(work, { recursive: true, force: true });
}
