#!/usr/bin/env node
// Add resource with a 150 MiB video in the real program under Xvfb (after `make build`), on the developer
// reader page as a teacher: the seconds from "Upload and add" to the item placed, and the peak RSS growth
// of the web process and of the shell over the upload (aim ≤ 2 × the seconds of curl posting the same
// form, and ≤ 1.5 × the file each). The video is a WebM's first bytes and then noise: the server keeps
// what the bytes' signature shows. The page reaches the API on its default port (4301): run it alone, in
// a network namespace like the tests.
//   node --import tsx bench/drawing/upload.mjs [--runs 3]
import { execFile } from 'node:child_process';
import { randomFillSync } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs, promisify } from 'node:util';
import { pickUpload, uploadAndAdd } from '../../e2e/shell/addResource.mjs';
import { startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { startServers } from '../../servers/src/index.ts';
import { childNamed, median, memoryOf, resetPeak } from '../figures.mjs';
import { controlAt, signIn } from './devReader.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '3' } } });
const RUNS = Number(values.runs);
const SIZE = 150 * 1024 * 1024;
const TEACHER = 'tessa.morgan@riverbend.example';
const run = promisify(execFile);
const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;

const folder = mkdtempSync(join(tmpdir(), 'lmf-bench-upload-'));
const servers = await startServers({ fixedPorts: true });
try {
  const clip = join(folder, 'clip.webm');
  await run('gst-launch-1.0', ['-q', 'videotestsrc', 'num-buffers=30', '!', 'vp8enc', '!', 'webmmux', '!', 'filesink', `location=${clip}`]);
  const file = join(folder, 'assembly.webm');
  const bytes = Buffer.alloc(SIZE);
  for (let at = 0; at < SIZE; at += 1 << 24) randomFillSync(bytes, at, Math.min(1 << 24, SIZE - at));
  readFileSync(clip).copy(bytes, 0);
  writeFileSync(file, bytes);

  const control = controlAt(servers.urls.control);
  const accessToken = await signIn(control, TEACHER);
  const curl = async () => {
    const begun = process.hrtime.bigint();
    await run('curl', ['-sS', '-f', '-o', '/dev/null', '-H', `Authorization: Bearer ${accessToken}`, '-F', `file=@${file};type=video/webm`, `${servers.urls.api}/api/lmf/v14/upload/book?mimeType=video%2Fwebm&fileExtension=webm&lqsResourceType=Bookbytes`]);
    return Number(process.hrtime.bigint() - begun) / 1e9;
  };

  const found = { shell: [], curl: [], web: [], own: [] };
  for (let i = 0; i < RUNS; i++) {
    found.curl.push(await curl());
    const shell = await startShell();
    try {
      const dialog = await pickUpload(shell, { accessToken, bookId: `bench-upload-${i}`, file: `${servers.urls.content}/fixtures/reader-sample.pdf`, upload: file, drawnWithinMs: 60_000 });
      const since = Math.max(0, ...(await control('/control/requests?service=api')).map((request) => request.seq));
      const pid = shell.shellPid();
      const web = childNamed(pid, 'WebKitWebProcess');
      const before = { web: memoryOf(web).rss, own: memoryOf(pid).rss };
      resetPeak(web);
      resetPeak(pid);
      const begun = process.hrtime.bigint();
      await uploadAndAdd(dialog);
      await until('the clip placed', async () => {
        const added = await control(`/control/requests?service=api&path=/api/v14/add/annotation&since=${since}`);
        return added.some((request) => JSON.parse(request.body).type === 'Media');
      }, 300_000);
      found.shell.push(Number(process.hrtime.bigint() - begun) / 1e9);
      found.web.push(memoryOf(web).peak - before.web);
      found.own.push(memoryOf(pid).peak - before.own);
    } finally {
      await shell.stop();
    }
  }
  const times = (n) => (n / SIZE).toFixed(2);
  console.log(`Real shell, Add resource with a 150 MiB video, median of ${RUNS}:`);
  console.log(`  Upload and add to the item placed: ${median(found.shell).toFixed(2)} s; curl posting the same form: ${median(found.curl).toFixed(2)} s (${(median(found.shell) / median(found.curl)).toFixed(2)} ×, aim ≤ 2 ×)`);
  console.log(`  peak RSS growth: web process +${mb(median(found.web))} (${times(median(found.web))} × the file), shell +${mb(median(found.own))} (${times(median(found.own))} ×) (aim ≤ 1.5 × each)`);
} finally {
  await servers.stop();
  rmSync(folder, { recursive: true, force: true });
}
