#!/usr/bin/env node
// A 200 MB book downloaded the way the reader downloads one: `download_file_to_memory` called from the
// page of the real shell under Xvfb, its bytes arriving as an ArrayBuffer and the cache file written
// behind; next to curl fetching the same URL to /dev/null. The page's time is split at the download's last
// progress event (100%): before it the shell's own transfer, after it the hand-over of the bytes to the page.
// Run after `make build`:
//   node bench/reader/book-download.mjs [--megabytes 200] [--runs 3]
import { execFileSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { startShell } from '../../e2e/shell/harness.mjs';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { median } from '../figures.mjs';

const { values } = parseArgs({ options: { megabytes: { type: 'string', default: '200' }, runs: { type: 'string', default: '3' } } });
const size = Number(values.megabytes) * 1024 * 1024;
const runs = Number(values.runs);

const servers = await startLocalServers();
const shell = await startShell();
try {
  const url = `${servers.urls.content}/test/file/${size}`;
  const curl = [];
  const page = [];
  const transfer = [];
  for (let run = 0; run < runs; run++) {
    const started = process.hrtime.bigint();
    execFileSync('curl', ['-sS', '-o', '/dev/null', url]);
    curl.push(Number(process.hrtime.bigint() - started) / 1e9);

    const filename = `bench-book-${run}.pdf`;
    const answer = await shell.inPage(async (address, name) => {
      const id = `${Date.now()}-${Math.random()}`;
      let complete;
      const unlisten = await window.__LMF_SHELL__.listen('download-progress', (event) => {
        const progress = event.payload ?? event;
        if (progress.id === id && progress.percentage >= 100) complete = performance.now();
      });
      const begun = performance.now();
      const bytes = await window.__LMF_SHELL__.invoke('download_file_to_memory', { id, url: address, filename: name, headers: {} });
      const ended = performance.now();
      unlisten();
      return { seconds: (ended - begun) / 1000, transfer: ((complete ?? ended) - begun) / 1000, length: bytes.byteLength };
    }, url, filename);
    if (!answer.ok) throw new Error(answer.error);
    if (answer.value.length !== size) throw new Error(`got ${answer.value.length} bytes, not ${size}`);
    page.push(answer.value.seconds);
    transfer.push(answer.value.transfer);

    // The cache file is written behind the answer; the run counts only once it is complete.
    const cached = join(shell.home, 'data/com.lumenleaf.nativeapp/lumenleaf', filename);
    for (let waited = 0; !(existsSync(cached) && statSync(cached).size === size) && waited < 30_000; waited += 50) await sleep(50);
    if (!existsSync(cached)) throw new Error('the cache file was not written');
  }
  const rate = (seconds) => (size / 1024 / 1024 / seconds).toFixed(0);
  console.log(`book: ${values.megabytes} MB from ${url}, median of ${runs}`);
  console.log(`curl to /dev/null:                     ${median(curl).toFixed(2)} s (${rate(median(curl))} MB/s)`);
  console.log(`download_file_to_memory into the page: ${median(page).toFixed(2)} s (${rate(median(page))} MB/s)`);
  console.log(`  of which the shell's transfer:        ${median(transfer).toFixed(2)} s, the hand-over to the page the rest`);
} finally {
  await shell.stop();
  await servers.stop();
}
