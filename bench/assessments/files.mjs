#!/usr/bin/env node
// Figures of the local assessment service (no build needed), on the servers in a process of their own:
//   - a 200 MB attempt file read in 1 MB ranges at its signed address, one range at a time as a PDF engine
//     reads and eight at a time, next to the same file from the content service (median MB/s of the runs,
//     and the ratio; aim at least 0.8), with the growth of the servers' resident memory while the API
//     serves it (aim at most 32 MB);
//   - the 95th percentile of an attempt search, an attempt read and a learner's PATCH of an attempt with
//     200 rich answers (aim at most 50 ms each).
//   node --import tsx bench/assessments/files.mjs [--megabytes 200] [--runs 3] [--requests 100]
import Database from 'better-sqlite3';
import { linkSync, mkdirSync, mkdtempSync, openAsBlob, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { startLocalServers } from '../../e2e/shell/servers.mjs';
import { demoId } from '../../servers/src/db/seed.ts';
import { median, memoryOf, percentile } from '../figures.mjs';

const { values } = parseArgs({ options: { megabytes: { type: 'string', default: '200' }, runs: { type: 'string', default: '3' }, requests: { type: 'string', default: '100' } } });
const MB = 1_000_000;
const size = Number(values.megabytes) * MB;
const runs = Number(values.runs);
const requests = Number(values.requests);
const NOAH = 'noah.kim@riverbend.example';
const PERSUASIVE = demoId('assessment:Persuasive Writing');

function writeFile(path) {
  const piece = Buffer.alloc(MB);
  for (let i = 0; i < piece.length; i++) piece[i] = (i * 31) & 0xff;
  const pieces = Array.from({ length: size / MB }, () => piece);
  writeFileSync(path, Buffer.concat(pieces));
}

/** MB/s of reading the whole file in 1 MB ranges, `lanes` at a time. */
async function rangeSpeed(url, lanes, onEachRange = () => {}) {
  let next = 0;
  let received = 0;
  const start = performance.now();
  await Promise.all(
    Array.from({ length: lanes }, async () => {
      while (next < size) {
        const at = next;
        next += MB;
        const response = await fetch(url, { headers: { Range: `bytes=${at}-${Math.min(at + MB, size) - 1}` } });
        if (response.status !== 206) throw new Error(`status ${response.status} from ${url}`);
        const length = (await response.arrayBuffer()).byteLength;
        received += length;
        onEachRange();
      }
    }),
  );
  if (received !== size) throw new Error(`received ${received} of ${size} bytes`);
  return size / MB / ((performance.now() - start) / 1000);
}

const dir = mkdtempSync(join(tmpdir(), 'lmf-bench-assessments-'));
const contentDir = join(dir, 'content');
mkdirSync(join(contentDir, 'bench'), { recursive: true });
const database = join(dir, 'api.sqlite');
const servers = await startLocalServers({ args: ['--db', database, '--content-dir', contentDir] });
try {
  const token = (await servers.control('/control/tokens', { method: 'POST', body: { email: NOAH } })).accessToken;
  const api = async (method, path, body) => {
    const response = await fetch(`${servers.urls.api}${path}`, {
      method,
      headers: { Authorization: `Bearer ${token}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(answer)}`);
    return answer.result;
  };
  const noah = demoId(`user:${NOAH}`);
  const patchAttempt = (id, members) => api('PATCH', `/api/ab/wc/attempt/${id}`, { ...members, entity: 'Attempt', id, studentUserId: noah });

  // The file, uploaded as a learner's and attached to their attempt; the same bytes on the content service.
  const source = join(dir, 'scan.pdf');
  writeFile(source);
  linkSync(source, join(contentDir, 'bench', 'scan.pdf'));
  const form = new FormData();
  form.append('file', await openAsBlob(source, { type: 'application/pdf' }), 'scan.pdf');
  const uploaded = await fetch(`${servers.urls.api}/api/v14/vet_upload/upload?fileName=scan.pdf&fileExt=pdf&mimeType=application%2Fpdf`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}` },
    body: form,
  });
  if (!uploaded.ok) throw new Error(`upload: ${uploaded.status} ${await uploaded.text()}`);
  const fileId = (await uploaded.json()).result.id;
  const [attempt] = await api('POST', '/api/ab/wc/attempt', [{ entity: 'Attempt', assessmentId: PERSUASIVE, userId: noah, studentUserId: noah, answers: [], submitted: false }]);
  const read = await patchAttempt(attempt.id, { uploadIds: [fileId] });
  const signed = read.uploadDocs.find((doc) => doc.id === fileId).presignedURL;
  const content = `${servers.urls.content}/bench/scan.pdf`;

  await rangeSpeed(content, 1);
  await rangeSpeed(signed, 1);
  const figures = { content: { 1: [], 8: [] }, api: { 1: [], 8: [] } };
  let growth = 0;
  for (let run = 0; run < runs; run++) {
    for (const lanes of [1, 8]) {
      figures.content[lanes].push(await rangeSpeed(content, lanes));
      const before = memoryOf(servers.pid).rss;
      let highest = before;
      figures.api[lanes].push(await rangeSpeed(signed, lanes, () => (highest = Math.max(highest, memoryOf(servers.pid).rss))));
      growth = Math.max(growth, highest - before);
    }
  }
  console.log(`${values.megabytes} MB attempt file in 1 MB ranges, median of ${runs} runs:`);
  for (const lanes of [1, 8]) {
    const [api, fromContent] = [median(figures.api[lanes]), median(figures.content[lanes])];
    const label = lanes === 1 ? 'one at a time' : `${lanes} at a time`;
    console.log(`  ${label.padEnd(14)} signed address ${api.toFixed(0)} MB/s, content service ${fromContent.toFixed(0)} MB/s: ${(api / fromContent).toFixed(2)} of it (aim >= 0.8)`);
  }
  console.log(`  servers' resident memory while the API served the ranges: +${(growth / 1024 / 1024).toFixed(1)} MiB at most (aim <= 32 MB)`);

  // An assessment of 200 rich-text questions, put into the demo cloud, and Noah's attempt with an answer to each.
  const questions = Array.from({ length: 200 }, (_, index) => ({
    id: demoId(`bench-question:${index}`),
    type: 'RichTextField',
    extraAttributes: { labelHtml: `<p>Question ${index + 1}: explain the <strong>term</strong> in your own words.</p>`, required: true, helperText: '' },
    passMark: 1,
    maxMarks: 2,
    gradeContribution: 1,
  }));
  const benchAssessment = demoId('bench-assessment:200');
  const db = new Database(database);
  db.pragma('busy_timeout = 5000');
  const persuasive = JSON.parse(db.prepare('SELECT record FROM assessments WHERE id = ?').get(PERSUASIVE).record);
  db.prepare('INSERT INTO assessments (id, record, updated_ms) VALUES (?, json(?), ?)').run(
    benchAssessment,
    JSON.stringify({ ...persuasive, id: benchAssessment, name: 'Two hundred questions', content: questions, allowedAttempts: 1 }),
    Date.now(),
  );
  const englishId = demoId('cloud:Year 9 English');
  const english = JSON.parse(db.prepare('SELECT record FROM clouds WHERE id = ?').get(englishId).record);
  english.resources.push({ type: 'VETAssessment', id: benchAssessment });
  db.prepare('UPDATE clouds SET record = json(?), updated_ms = ? WHERE id = ?').run(JSON.stringify(english), Date.now(), englishId);
  db.close();

  const rich = (index, edit) =>
    `<p><strong>Answer ${index + 1}</strong> (edit ${edit}). A term names an idea that a field uses often; here it means the part of the text that sets out a claim.</p>` +
    '<ul class="lmf-ml-6 lmf-mb-1 lmf-list-[disc]"><li>It is stated in the first paragraph.</li><li>It is <em>supported</em> by two pieces of evidence.</li></ul>' +
    `<p style="color: #3b82f6">The writer returns to it in the conclusion, tying the argument together.</p>`;
  const answers = (edit) => questions.map((question, index) => ({ id: `answer-${index}`, contentId: question.id, type: 'RichTextField', answer: rich(index, edit), isAutofilled: false }));
  const [big] = await api('POST', '/api/ab/wc/attempt', [{ entity: 'Attempt', assessmentId: benchAssessment, userId: noah, studentUserId: noah, answers: answers(0), submitted: false }]);
  const timings = { search: [], read: [], patch: [] };
  const timed = async (kind, call) => {
    const start = performance.now();
    await call();
    timings[kind].push(performance.now() - start);
  };
  for (let i = 0; i < requests + 10; i++) {
    await timed('search', () => api('GET', `/api/ab/wc/attempt/search?assessmentId=${benchAssessment}&userId=${noah}`));
    await timed('read', () => api('GET', `/api/ab/wc/attempt/${big.id}`));
    await timed('patch', () => patchAttempt(big.id, { answers: answers(i + 1), submitted: false }));
  }
  const bytes = JSON.stringify(await api('GET', `/api/ab/wc/attempt/${big.id}`)).length;
  console.log(`an attempt with 200 rich answers (${(bytes / 1024).toFixed(0)} KiB as read), ${requests} requests each after 10 to warm up, 95th percentile (aim <= 50 ms):`);
  for (const [kind, list] of Object.entries(timings)) {
    const kept = list.slice(10);
    console.log(`  ${kind.padEnd(7)} ${percentile(kept, 95).toFixed(1)} ms (median ${median(kept).toFixed(1)} ms)`);
  }
} finally {
  await servers.stop();
  rmSync(dir, { recursive: true, force: true });
}
