#!/usr/bin/env node
// Figures of saving an attempt, in headless Chromium and in the real shell under Xvfb (after `make build`;
// the shell's run takes the page build's default ports, so run it alone):
//   - an attempt updater's write of an attempt of 200 rich answers (about 1 MB): its re-read and PATCH,
//     from the status bar saying "saving" after a change on the trainer's form until it says "saved"
//     (median and 95th percentile);
//   - the same two requests made bare from the page in the same run, with fetch (median and 95th
//     percentile), and the ratio of the medians (aim at most 1.3).
//   node --import tsx bench/assessments/save.mjs [--runs 20] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { storedUser } from '../../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { demoId, startServers } from '../../servers/src/index.ts';
import { median, percentile } from '../figures.mjs';
import { signInOnForm } from '../libraryPage.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '20' }, only: { type: 'string' } } });
const runs = Number(values.runs);
const ANSWERS = 200;
const pageDir = new URL('../../apps/reader-wrapper/dist', import.meta.url).pathname;
const TEACHER = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const SAM_ID = demoId(`user:${SAM}`);
const PERSUASIVE = demoId('assessment:Persuasive Writing');
const ms = (x) => `${x.toFixed(1)} ms`;

async function control(servers, path, method = 'GET', body) {
  const answer = await fetch(`${servers.urls.control}${path}`, { method, headers: body === undefined ? {} : { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!answer.ok) throw new Error(`control ${method} ${path}: ${answer.status}`);
  return answer.status === 204 ? null : (await answer.json()).result;
}

/** Sam's draft, given 200 rich answers of about 5 kB each by his trainer; answers its id. */
async function seedRichAttempt(servers) {
  const { accessToken } = await control(servers, '/control/tokens', 'POST', { email: TEACHER });
  const headers = { Authorization: `Bearer ${accessToken}`, 'Content-Type': 'application/json' };
  const search = await fetch(`${servers.urls.api}/api/ab/wc/attempt/search?assessmentId=${PERSUASIVE}&userId=${SAM_ID}`, { headers });
  const draft = (await search.json()).result.find((attempt) => !attempt.submitted);
  const paragraph = '<p>A <strong>four-day week</strong> gives students time to rest, read and <em>think</em>. '.repeat(60);
  const answers = Array.from({ length: ANSWERS }, (_, index) => ({ contentId: `bench-${index}`, type: 'RichTextField', answer: `${paragraph}</p><p>Answer ${index}</p>`, isAutofilled: false }));
  const patch = await fetch(`${servers.urls.api}/api/ab/wc/attempt/${draft.id}`, { method: 'PATCH', headers, body: JSON.stringify({ answers, entity: 'Attempt', id: draft.id, studentUserId: SAM_ID }) });
  if (!patch.ok) throw new Error(`seeding the attempt: ${patch.status} ${await patch.text()}`);
  console.log(`Attempt of ${ANSWERS} rich answers: ${(JSON.stringify(answers).length / 1e6).toFixed(2)} MB of answers`);
  return draft.id;
}

// --- In the page (each function is sent to the page as its source) ---

/**
 * Changes the form's first answer and answers how long the autosave's updater write took: from the status
 * bar turning to "saving" (the write's turn, re-read and PATCH) until it says "saved".
 */
const timedSave = () =>
  new Promise((done, fail) => {
    const bar = document.querySelector('[data-testid="save-status-bar"]');
    const input = document.querySelector('[data-answer-loaded="true"] [data-content-id] input');
    if (!bar || !input) return fail(new Error('the form is not ready'));
    let started;
    const timeout = setTimeout(() => fail(new Error('the write did not end')), 60_000);
    const watch = new MutationObserver(() => {
      const status = bar.dataset.status;
      if (status === 'saving' && started === undefined) started = performance.now();
      else if (status === 'error') fail(new Error('the write failed'));
      else if (status === 'saved' && started !== undefined) {
        watch.disconnect();
        clearTimeout(timeout);
        done(performance.now() - started);
      }
    });
    watch.observe(bar, { attributes: true, attributeFilter: ['data-status'] });
    // A new value each time, typed as the browser reports typing to the page.
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    setValue.call(input, `${input.value.replace(/ #\d+$/, '')} #${Math.round(performance.now())}`);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });

/** The same two requests bare: read the attempt, then PATCH its answers back. */
const timedBareRequests = async ({ api, id, student }) => {
  const entry = Object.keys(localStorage).find((key) => key.startsWith('oidc.user:'));
  const token = JSON.parse(localStorage.getItem(entry)).access_token;
  const headers = { Authorization: `Bearer ${token}`, Accept: 'application/json' };
  const started = performance.now();
  const read = await (await fetch(`${api}/api/ab/wc/attempt/${id}`, { headers })).json();
  const answers = read.result.answers.map(({ uploadDocs: _docs, ...rest }) => rest);
  const written = await fetch(`${api}/api/ab/wc/attempt/${id}`, { method: 'PATCH', headers: { ...headers, 'Content-Type': 'application/json' }, body: JSON.stringify({ answers, entity: 'Attempt', id, studentUserId: student }) });
  await written.text();
  if (!written.ok) throw new Error(`bare PATCH: ${written.status}`);
  return performance.now() - started;
};

function report(where, updater, bare) {
  const ratio = median(updater) / median(bare);
  console.log(`${where}:`);
  console.log(`  updater write (re-read and PATCH): median ${ms(median(updater))}, p95 ${ms(percentile(updater, 95))} (${updater.length} runs)`);
  console.log(`  the two bare requests from the page: median ${ms(median(bare))}, p95 ${ms(percentile(bare, 95))}`);
  console.log(`  ratio of the medians: ${ratio.toFixed(2)} (aim ≤ 1.3)`);
}

/** Alternates the two kinds so that both meet the same state of the servers and the page. */
async function measure(save, bare) {
  const updater = [];
  const plain = [];
  await save(); // warm: the chunk, the caches
  await bare();
  for (let run = 0; run < runs; run++) {
    updater.push(await save());
    plain.push(await bare());
  }
  return { updater, plain };
}

const formPath = (id) => `/assessment/${PERSUASIVE}/grade/users/${SAM_ID}/attempts/${id}/form`;

async function inChromium() {
  const servers = await startServers({ pageDir });
  try {
    const id = await seedRichAttempt(servers);
    const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
    try {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
      // Outside the shell the page signs in on the accounts server's own form.
      await signInOnForm(page, servers);
      await page.goto(`${servers.urls.page}${formPath(id)}`);
      await page.locator('[data-answer-loaded="true"]').waitFor({ timeout: 60_000 });
      const args = { api: servers.urls.api, id, student: SAM_ID };
      const { updater, plain } = await measure(
        () => page.evaluate(timedSave),
        () => page.evaluate(timedBareRequests, args),
      );
      report('Chromium', updater, plain);
    } finally {
      await browser.close();
    }
  } finally {
    await servers.stop();
  }
}

async function inShell() {
  const servers = await startServers({ fixedPorts: true });
  try {
    const id = await seedRichAttempt(servers);
    const shell = await startShell();
    try {
      const answer = await control(servers, '/control/tokens', 'POST', { email: TEACHER });
      await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), storedUser(answer));
      await shell.driver.get(`${PAGE_ORIGIN}${formPath(id)}`);
      await shell.driver.manage().setTimeouts({ script: 120_000 });
      await until('the form', async () => (await shell.inPage(() => !!document.querySelector('[data-answer-loaded="true"]'))).value, 60_000);
      const value = async (timed) => {
        if (!timed.ok) throw new Error(timed.error);
        return timed.value;
      };
      const args = { api: servers.urls.api, id, student: SAM_ID };
      const { updater, plain } = await measure(
        async () => value(await shell.inPage(timedSave)),
        async () => value(await shell.inPage(timedBareRequests, args)),
      );
      report('Real shell (WebKitGTK under Xvfb)', updater, plain);
    } finally {
      await shell.stop();
    }
  } finally {
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
