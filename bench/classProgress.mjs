#!/usr/bin/env node
// The teacher's class progress of a large class (30 students, 20 assessments), against the local servers
// with every answer of the API held 50 ms by a control script, in headless Chromium and in the real shell
// under Xvfb (after `make build`): the time from the press of "Class progress" to the grid shown with a
// row per student, the median of the runs, and the most attempt searches the API saw in flight at once.
// The floor that six reads in flight set: the 20 assessment reads in 4 rounds, then 600 searches in
// 100 rounds, 104 × 50 ms = 5.2 s; the aim is at most 1.2 × that, and never more than 6 in flight.
// Beside it, the same reads sent from here, six at a time, with the answers held the same way: what the
// local servers themselves cost (they answer one request at a time, a search taking a few ms).
// The shell's page talks to the servers' default ports (4300-4302), which must be free.
//   node --import tsx bench/classProgress.mjs [--runs 3] [--students 30] [--assessments 20] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../e2e/page/harness/chromium.ts';
import { storedUser } from '../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../e2e/shell/harness.mjs';
import { until } from '../e2e/shell/until.mjs';
import { seedAssessedClass, startServers } from '../servers/src/index.ts';
import { median } from './figures.mjs';
import { signInOnForm } from './libraryPage.mjs';

const { values } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    students: { type: 'string', default: '30' },
    assessments: { type: 'string', default: '20' },
    only: { type: 'string' },
  },
});
const runs = Number(values.runs);
const counts = { students: Number(values.students), assessments: Number(values.assessments) };
const pageDir = new URL('../apps/reader-wrapper/dist', import.meta.url).pathname;
const TEACHER = 'tessa.morgan@riverbend.example';
const HELD_MS = 50;
const IN_FLIGHT = 6;
const floorMs = (Math.ceil(counts.assessments / IN_FLIGHT) + Math.ceil((counts.assessments * counts.students) / IN_FLIGHT)) * HELD_MS;
const ms = (x) => `${Math.round(x)} ms`;

async function control(servers, path, method = 'GET', body) {
  const answer = await fetch(`${servers.urls.control}${path}`, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`control ${method} ${path}: ${answer.status}`);
  return answer.status === 204 ? null : (await answer.json()).result;
}

/** Every API answer held, the count of searches in flight started afresh. */
async function holdAnswers(servers) {
  await control(servers, '/control/scripts', 'DELETE');
  await control(servers, '/control/scripts', 'POST', { service: 'api', path: '/api/*', delayMs: HELD_MS });
  await control(servers, '/control/in-flight', 'DELETE');
  await control(servers, '/control/requests', 'DELETE');
}

// In the page: presses the card's "Class progress" and answers the time until the grid has every row.
const timeClassProgress = ({ cloud, rows }) =>
  new Promise((done, fail) => {
    const card = document.querySelector(`section[data-cloud-id][aria-label="${cloud}"]`);
    const button = card && [...card.querySelectorAll('[role=group][aria-label="Cloud view"] button')].find((b) => b.textContent === 'Class progress');
    if (!button) return fail(new Error('no Class progress button'));
    const started = performance.now();
    const look = () => {
      if (card.querySelectorAll('[aria-label="Student assessment progress"] tbody tr').length === rows) return done(performance.now() - started);
      if (card.querySelector('[role=alert]')) return fail(new Error(card.querySelector('[role=alert]').textContent));
      if (performance.now() - started > 120_000) return fail(new Error('the grid did not come'));
      requestAnimationFrame(look);
    };
    button.click();
    requestAnimationFrame(look);
  });

// In the page: the card back on Content, so the next press builds the view afresh.
const backToContent = (cloud) => {
  const card = document.querySelector(`section[data-cloud-id][aria-label="${cloud}"]`);
  [...card.querySelectorAll('[role=group][aria-label="Cloud view"] button')].find((b) => b.textContent === 'Content').click();
};

/** The view's reads sent straight from Node, six in flight: the time the servers alone take. */
async function fromNode(servers, seeded) {
  const { accessToken } = await control(servers, '/control/tokens', 'POST', { email: TEACHER });
  const headers = { Authorization: `Bearer ${accessToken}`, Accept: 'application/json' };
  const inSixes = async (urls) => {
    let next = 0;
    await Promise.all(
      Array.from({ length: IN_FLIGHT }, async () => {
        while (next < urls.length) await (await fetch(urls[next++], { headers })).arrayBuffer();
      }),
    );
  };
  await holdAnswers(servers);
  const started = performance.now();
  await inSixes(seeded.assessmentIds.map((id) => `${servers.urls.api}/api/ab/wc/assessment/${id}`));
  await inSixes(seeded.assessmentIds.flatMap((id) => seeded.studentIds.map((student) => `${servers.urls.api}/api/ab/wc/attempt/search?assessmentId=${id}&userId=${student}`)));
  const took = performance.now() - started;
  await control(servers, '/control/scripts', 'DELETE');
  return took;
}

function report(where, { times, most, searches }) {
  const middle = median(times);
  console.log(`${where}:`);
  console.log(`  "Class progress" -> grid of ${counts.students} students × ${counts.assessments} assessments: ${ms(middle)} (median of ${times.length}: ${times.map(ms).join(', ')})`);
  console.log(`  floor at ${IN_FLIGHT} in flight: ${ms(floorMs)}; ${(middle / floorMs).toFixed(2)} × the floor (aim ≤ 1.2)`);
  console.log(`  attempt searches in flight at once, at most: ${most} (aim ≤ ${IN_FLIGHT}); searches sent per run: ${searches.join(', ')}`);
}

async function measure(servers, page) {
  const times = [];
  const searches = [];
  let most = 0;
  for (let run = 0; run < runs; run++) {
    await holdAnswers(servers);
    times.push(await page({ cloud: 'Assessed class', rows: counts.students }));
    most = Math.max(most, (await control(servers, '/control/in-flight?path=/api/ab/wc/attempt/search')).most);
    searches.push((await control(servers, '/control/requests?path=/api/ab/wc/attempt/search')).length);
  }
  await control(servers, '/control/scripts', 'DELETE');
  return { times, most, searches };
}

async function inChromium() {
  const servers = await startServers({ pageDir });
  try {
    const seeded = seedAssessedClass(servers.db, counts);
    const node = await fromNode(servers, seeded);
    console.log(`The same reads from Node, six in flight: ${ms(node)} (${(node / floorMs).toFixed(2)} × the floor)`);
    const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
    try {
      const page = await (await browser.newContext({ viewport: { width: 1280, height: 900 } })).newPage();
      // Outside the shell the page signs in on the accounts server's own form.
      await signInOnForm(page, servers);
      await page.getByRole('region', { name: 'Assessed class', exact: true }).getByRole('group', { name: 'Cloud view' }).waitFor({ timeout: 60_000 });
      const figures = await measure(servers, async (args) => {
        const time = await page.evaluate(timeClassProgress, args);
        await page.evaluate(backToContent, args.cloud);
        return time;
      });
      report('Chromium', figures);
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
    seedAssessedClass(servers.db, counts);
    const shell = await startShell();
    try {
      const answer = await control(servers, '/control/tokens', 'POST', { email: TEACHER });
      // The first start shows the sign-in gate; the next load of the page starts signed in.
      await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), storedUser(answer));
      await shell.driver.get(`${PAGE_ORIGIN}/`);
      await shell.driver.manage().setTimeouts({ script: 180_000 });
      // Asked from here, as the page may still be loading itself again under the driver.
      await until('the library', async () => (await shell.inPage(() => !!document.querySelector('section[data-cloud-id][aria-label="Assessed class"] [role=group][aria-label="Cloud view"]'))).value, 60_000);
      const figures = await measure(servers, async (args) => {
        const timed = await shell.inPage(timeClassProgress, args);
        if (!timed.ok) throw new Error(timed.error);
        await shell.inPage(backToContent, args.cloud);
        return timed.value;
      });
      report('Real shell (WebKitGTK under Xvfb)', figures);
    } finally {
      await shell.stop();
    }
  } finally {
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
