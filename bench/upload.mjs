#!/usr/bin/env node
// A 200 MB file uploaded as a user uploads one: picked in an <input type=file> of the real shell's
// page under Xvfb and sent as form data through the page's transport to a local receiver that checks
// its SHA-256, on each road: directly over the HTTP bridge, and over app_fetch through the lab's squid
// (Basic authentication) behind a system proxy; next to curl sending the same file as form data the
// same two ways. For the shell it reports the time and the peak resident memory growth of the web
// process and of the shell's own process (and the network process) during the upload, measured from
// just before it, with the peaks reset there.
// Run after `make build`, inside a private network namespace like the tests:
//   node bench/upload.mjs [--megabytes 200] [--runs 1]
import { execFile } from 'node:child_process';
import { createHash, randomFillSync } from 'node:crypto';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { By } from 'selenium-webdriver';
import { startShell } from '../e2e/shell/harness.mjs';
import { startLab } from '../e2e/support/lab.mjs';
import { transportBundle } from '../e2e/support/transportBundle.mjs';
import { startUploadSink } from '../e2e/support/uploadSink.mjs';
import { childNamed, median, memoryOf } from './figures.mjs';

const { values } = parseArgs({ options: { megabytes: { type: 'string', default: '200' }, runs: { type: 'string', default: '1' } } });
const size = Number(values.megabytes) * 1000 * 1000;
const runs = Number(values.runs);
const NO_PROXY = { http_proxy: undefined, HTTP_PROXY: undefined, https_proxy: undefined, HTTPS_PROXY: undefined, all_proxy: undefined, ALL_PROXY: undefined, no_proxy: undefined, NO_PROXY: undefined };

// Resets a process's peak resident memory to what it holds now (Linux: 5 > clear_refs).
const resetPeak = (pid) => writeFileSync(`/proc/${pid}/clear_refs`, '5');

const folder = mkdtempSync(join(tmpdir(), 'lmf-upload-bench-'));
const file = join(folder, 'upload.bin');
const bytes = Buffer.alloc(size);
for (let at = 0; at < size; at += 1 << 24) randomFillSync(bytes, at, Math.min(1 << 24, size - at));
writeFileSync(file, bytes);
const expected = createHash('sha256').update(bytes).digest('hex');

const [lab, sink] = await Promise.all([startLab(), startUploadSink()]);
const url = `${sink.url}/upload`;

function checkArrived() {
  const record = sink.received.at(-1);
  if (record?.fileLength !== size || record.fileSha256 !== expected) {
    throw new Error(`the receiver got ${record?.fileLength} bytes with SHA-256 ${record?.fileSha256}, not the file`);
  }
}

// The receiver runs in this process, so curl runs beside it rather than blocking it.
const run = promisify(execFile);
async function curl(proxy) {
  const started = process.hrtime.bigint();
  const args = ['-sS', '-o', '/dev/null', '--noproxy', '', '-F', `file=@${file};type=application/octet-stream`, url];
  await run('curl', proxy ? ['-x', proxy, ...args] : args, { env: { ...process.env, ...Object.fromEntries(Object.keys(NO_PROXY).map((k) => [k, ''])) } });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  checkArrived();
  return seconds;
}

async function shellUpload(proxy) {
  const shell = await startShell({ env: NO_PROXY, shellEnv: proxy ? { http_proxy: proxy, no_proxy: '127.0.0.1' } : {} });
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
    // The road is decided once per page: ask before the peaks are reset.
    const asked = await shell.inPage(() => window.__LMF_SHELL__.invoke('should_use_proxy_fetch'));
    if (asked.value !== Boolean(proxy)) throw new Error(`the shell ${asked.value ? 'sees' : 'does not see'} a proxy`);
    const pid = shell.shellPid();
    const processes = { web: childNamed(pid, 'WebKitWebProcess'), shell: pid, network: childNamed(pid, 'WebKitNetworkProcess') };
    const before = {};
    for (const [name, id] of Object.entries(processes)) {
      resetPeak(id);
      before[name] = memoryOf(id).rss;
    }
    const answer = await shell.inPage(async (address) => {
      const picked = document.getElementById('upload-file').files[0];
      const form = new FormData();
      form.append('file', picked, picked.name);
      const begun = performance.now();
      const response = await window.lmfTransport.nativeFetch(address, { method: 'POST', body: form });
      await response.arrayBuffer();
      return { seconds: (performance.now() - begun) / 1000, status: response.status };
    }, url);
    if (!answer.ok) throw new Error(answer.error);
    if (answer.value.status !== 200) throw new Error(`the upload answered ${answer.value.status}`);
    checkArrived();
    const growth = Object.fromEntries(Object.entries(processes).map(([name, id]) => [name, memoryOf(id).peak - before[name]]));
    return { seconds: answer.value.seconds, growth };
  } finally {
    await shell.stop();
  }
}

try {
  const mb = (n) => (n / 1e6).toFixed(0);
  const times = (n) => (n / size).toFixed(2);
  console.log(`upload: a ${values.megabytes} MB file as form data to a local receiver checking its SHA-256, median of ${runs}`);
  for (const [road, proxy] of [
    ['direct (HTTP bridge)', null],
    ['through the lab\'s squid (app_fetch)', lab.basicProxy],
  ]) {
    const curlTimes = [];
    const shellRuns = [];
    for (let run = 0; run < runs; run++) {
      curlTimes.push(await curl(proxy));
      shellRuns.push(await shellUpload(proxy));
    }
    const growthOf = (name) => median(shellRuns.map((r) => r.growth[name]));
    const web = growthOf('web');
    const own = growthOf('shell');
    const network = growthOf('network');
    console.log(`${road}:`);
    console.log(`  curl:  ${median(curlTimes).toFixed(2)} s`);
    console.log(
      `  shell: ${median(shellRuns.map((r) => r.seconds)).toFixed(2)} s; peak RSS growth web process +${mb(web)} MB (${times(web)} × the file), ` +
        `shell +${mb(own)} MB (${times(own)} ×), network process +${mb(network)} MB`,
    );
  }
} finally {
  await sink.close();
  await lab.down();
  rmSync(folder, { recursive: true, force: true });
}
