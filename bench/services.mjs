#!/usr/bin/env node
// Figures of the shell's page services, measured on the real program under Xvfb (after `make build`):
//   - SQL bridge: 10,000 rows inserted in one transaction, (a) as 10,000 execute calls sent together
//     between BEGIN and COMMIT, (b) as one statement over a JSON array; then the 10,000 rows selected
//     as JSON objects (median of the runs, ms, as the page sees them);
//   - asset protocol and media server: a 200 MB file read by the page in 1 MB ranges, one after
//     another as the PDF engine does, and eight at a time, against reading it in 1 MB pieces from
//     disk: from the page cache, and from the disk itself when the caches can be dropped (root).
//   node bench/services.mjs [--runs 5] [--rows 10000] [--megabytes 200]
import { closeSync, fsyncSync, mkdirSync, openSync, readSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { startShell } from '../e2e/shell/harness.mjs';
import { median } from './figures.mjs';

const { values } = parseArgs({
  options: { runs: { type: 'string', default: '5' }, rows: { type: 'string', default: '10000' }, megabytes: { type: 'string', default: '200' } },
});
const runs = Number(values.runs);
const rows = Number(values.rows);
const megabytes = Number(values.megabytes);
const MB = 1024 * 1024;

async function sqlFigures(shell) {
  const result = await shell.inPage(async (n, times) => {
    const { invoke } = window.__LMF_SHELL__;
    const db = await invoke('plugin:sql|load', { db: 'sqlite:bench.sqlite' });
    const sql = (query, v = []) => invoke('plugin:sql|execute', { db, query, values: v });
    const figures = { calls: [], statement: [], select: [] };
    const row = (i) => [`book-${i}`, `A title of book ${i}`, i % 400, JSON.stringify({ cloud: i % 12, tags: ['a', 'b'] })];
    for (let run = 0; run < times; run++) {
      await sql('DROP TABLE IF EXISTS books');
      await sql('CREATE TABLE books (id TEXT PRIMARY KEY, title TEXT, pages INTEGER, doc TEXT)');
      let start = performance.now();
      await sql('BEGIN');
      const sent = [];
      for (let i = 0; i < n; i++) sent.push(sql('INSERT INTO books VALUES ($1, $2, $3, $4)', row(i)));
      await Promise.all(sent);
      await sql('COMMIT');
      figures.calls.push(performance.now() - start);

      await sql('DELETE FROM books');
      const all = JSON.stringify(Array.from({ length: n }, (_, i) => row(i)));
      start = performance.now();
      await sql('BEGIN');
      await sql(
        "INSERT INTO books SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each($1)",
        [all],
      );
      await sql('COMMIT');
      figures.statement.push(performance.now() - start);

      start = performance.now();
      const selected = await invoke('plugin:sql|select', { db, query: 'SELECT * FROM books' });
      figures.select.push(performance.now() - start);
      if (selected.length !== n) throw new Error(`selected ${selected.length} rows`);
    }
    return figures;
  }, rows, runs);
  if (!result.ok) throw new Error(result.error);
  return result.value;
}

function writeBigFile(path, size) {
  const fd = openSync(path, 'w');
  const piece = Buffer.alloc(MB);
  for (let i = 0; i < piece.length; i++) piece[i] = (i * 31) & 0xff;
  for (let written = 0; written < size; written += MB) writeSync(fd, piece, 0, Math.min(MB, size - written));
  fsyncSync(fd);
  closeSync(fd);
}

// Empties the page cache so the next read comes from the disk; false when not allowed.
function dropCaches() {
  try {
    writeFileSync('/proc/sys/vm/drop_caches', '3');
    return true;
  } catch {
    return false;
  }
}

function diskSpeed(path, size) {
  const fd = openSync(path, 'r');
  const piece = Buffer.alloc(MB);
  const start = performance.now();
  for (let at = 0; at < size; at += MB) readSync(fd, piece, 0, MB, at);
  const seconds = (performance.now() - start) / 1000;
  closeSync(fd);
  return size / MB / seconds;
}

async function rangeSpeed(shell, path, size, protocol, parallel = 1) {
  const result = await shell.inPage(async (file, total, step, kind, lanes) => {
    const url = window.__LMF_SHELL__.convertFileSrc(file, kind);
    const start = performance.now();
    let received = 0;
    let next = 0;
    await Promise.all(Array.from({ length: lanes }, async () => {
      while (next < total) {
        const at = next;
        next += step;
        const end = Math.min(at + step, total) - 1;
        const response = await fetch(url, { headers: { Range: `bytes=${at}-${end}` } });
        if (response.status !== 206) throw new Error(`status ${response.status}`);
        const length = (await response.arrayBuffer()).byteLength;
        received += length;
      }
    }));
    if (received !== total) throw new Error(`${kind} with ${lanes} at a time: received ${received} of ${total} bytes`);
    return performance.now() - start;
  }, path, size, MB, protocol, parallel);
  if (!result.ok) throw new Error(result.error);
  return size / MB / (result.value / 1000);
}

const shell = await startShell();
try {
  const sql = await sqlFigures(shell);
  console.log(`SQL bridge, ${rows} rows (median of ${runs}):`);
  console.log(`  insert in one transaction as ${rows} execute calls: ${median(sql.calls).toFixed(0)} ms`);
  console.log(`  insert in one transaction as one statement:      ${median(sql.statement).toFixed(0)} ms`);
  console.log(`  select all rows as JSON objects:                  ${median(sql.select).toFixed(0)} ms`);

  const folder = join(shell.home, 'data', 'com.lumenleaf.nativeapp', 'lumenleaf');
  mkdirSync(folder, { recursive: true });
  const file = join(folder, 'big.pdf');
  const size = megabytes * MB;
  writeBigFile(file, size);
  const cold = dropCaches() ? diskSpeed(file, size) : undefined;
  const warm = median(Array.from({ length: 3 }, () => diskSpeed(file, size)));
  const figures = {};
  for (const protocol of ['asset', 'media']) {
    for (const lanes of [1, 8]) {
      const speeds = [];
      for (let i = 0; i < 3; i++) speeds.push(await rangeSpeed(shell, file, size, protocol, lanes));
      figures[`${protocol} ${lanes}`] = median(speeds);
    }
  }
  const disk = cold ?? warm;
  console.log(`${megabytes} MB in 1 MB ranges (median of 3):`);
  console.log(`  disk, 1 MB reads:  ${cold ? `${cold.toFixed(0)} MB/s from the disk, ` : ''}${warm.toFixed(0)} MB/s from the page cache`);
  for (const [name, speed] of Object.entries(figures)) {
    const [protocol, lanes] = name.split(' ');
    const label = `${protocol === 'asset' ? 'asset protocol' : 'media server'}, ${lanes === '1' ? 'one at a time' : `${lanes} at a time`}:`;
    console.log(`  ${label.padEnd(36)} ${speed.toFixed(0)} MB/s (${(speed / disk).toFixed(2)} of the disk)`);
  }
  rmSync(file);
} finally {
  await shell.stop();
}
