#!/usr/bin/env node
// Figures of the attempt form on an attempt of 200 questions, text and rich text in turn, with an answer to
// each, in headless Chromium and in the real shell under Xvfb (after `make build`): the time from the
// route change to "/attempt/<id>" until the form carries data-answer-loaded="true" (its answers in place),
// each run from a fresh load of the library; median of the runs (aim at most 1.5 s).
// The shell's page talks to the servers' default ports (4300-4302): run it alone, in a network namespace.
//   node --import tsx bench/assessments/form.mjs [--runs 5] [--only chromium|shell]
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { storedUser } from '../../e2e/page/harness/session.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { demoId, startServers } from '../../servers/src/index.ts';
import { median } from '../figures.mjs';
import { signInOnForm } from '../libraryPage.mjs';

const { values } = parseArgs({ options: { runs: { type: 'string', default: '5' }, only: { type: 'string' } } });
const runs = Number(values.runs);
const QUESTIONS = 200;
const STUDENT = 'noah.kim@riverbend.example';
const pageDir = new URL('../../apps/reader-wrapper/dist', import.meta.url).pathname;
const ms = (x) => `${x.toFixed(0)} ms`;

async function tokensOf(servers) {
  const answer = await fetch(`${servers.urls.control}/control/tokens`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: STUDENT }) });
  return (await answer.json()).result;
}

/** An assessment of 200 questions in the demo cloud, and the student's attempt with an answer to each. */
async function seedAttempt(servers) {
  const questions = Array.from({ length: QUESTIONS }, (_, index) => ({
    id: demoId(`bench-form-question:${index}`),
    type: index % 2 === 0 ? 'TextField' : 'RichTextField',
    extraAttributes: { labelHtml: `<p>Question ${index + 1}: explain the <strong>term</strong> in your own words.</p>`, required: true, helperText: '', placeholder: 'Type answer here…' },
    passMark: 1,
    maxMarks: 2,
    gradeContribution: 1,
  }));
  const assessmentId = demoId('bench-form-assessment:200');
  const persuasive = JSON.parse(servers.db.prepare('SELECT record FROM assessments WHERE id = ?').get(demoId('assessment:Persuasive Writing')).record);
  servers.db
    .prepare('INSERT INTO assessments (id, record, updated_ms) VALUES (?, json(?), ?)')
    .run(assessmentId, JSON.stringify({ ...persuasive, id: assessmentId, name: 'Two hundred questions', content: questions, allowedAttempts: 1, data: { startingQuestionNumber: 1, assessmentType: 'traditional' } }), Date.now());
  const englishId = demoId('cloud:Year 9 English');
  const english = JSON.parse(servers.db.prepare('SELECT record FROM clouds WHERE id = ?').get(englishId).record);
  english.resources.push({ type: 'VETAssessment', id: assessmentId });
  servers.db.prepare('UPDATE clouds SET record = json(?), updated_ms = ? WHERE id = ?').run(JSON.stringify(english), Date.now(), englishId);

  const tokens = await tokensOf(servers);
  const studentId = demoId(`user:${STUDENT}`);
  const answer = (question, index) =>
    question.type === 'TextField'
      ? `A short answer to question ${index + 1}`
      : `<p><strong>Answer ${index + 1}.</strong> A term names an idea that a field uses often.</p><ul class="lmf-ml-6 lmf-mb-1 lmf-list-[disc]"><li>It is stated first.</li><li>It is <em>supported</em> twice.</li></ul>`;
  const created = await fetch(`${servers.urls.api}/api/ab/wc/attempt`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${tokens.accessToken}`, 'content-type': 'application/json' },
    body: JSON.stringify([
      {
        entity: 'Attempt',
        assessmentId,
        userId: studentId,
        studentUserId: studentId,
        answers: questions.map((question, index) => ({ id: `answer-${index}`, contentId: question.id, type: question.type, answer: answer(question, index), isAutofilled: false })),
        submitted: false,
      },
    ]),
  });
  const body = await created.json();
  if (!created.ok) throw new Error(`the attempt was not created: ${JSON.stringify(body)}`);
  return body.result[0].id;
}

// In the page: the route change, then each frame until the form holds its answers.
const routeToLoaded = (path) =>
  new Promise((done, fail) => {
    const started = performance.now();
    history.pushState({}, '', path);
    dispatchEvent(new PopStateEvent('popstate'));
    const look = () => {
      if (document.querySelector('[data-answer-loaded="true"]')) return done(performance.now() - started);
      if (performance.now() - started > 60_000) return fail(new Error('the form never held its answers'));
      requestAnimationFrame(look);
    };
    look();
  });

const libraryShown = () =>
  new Promise((done, fail) => {
    const started = performance.now();
    const look = () => {
      if ([...document.querySelectorAll('h1, h2')].some((heading) => heading.textContent === 'My clouds')) return done(true);
      if (performance.now() - started > 60_000) return fail(new Error('the library never showed'));
      setTimeout(look, 50);
    };
    look();
  });

function report(where, times) {
  console.log(`${where}: route change to the form's answers in place, ${QUESTIONS} questions, median of ${times.length}: ${ms(median(times))} (runs ${times.map(ms).join(', ')}; aim at most 1500 ms)`);
}

async function inChromium() {
  const servers = await startServers({ pageDir });
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  try {
    const id = await seedAttempt(servers);
    const times = [];
    for (let run = 0; run < runs; run++) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
      const page = await context.newPage();
      // Outside the shell the page signs in on the accounts server's own form.
      await signInOnForm(page, servers, STUDENT);
      times.push(await page.evaluate(routeToLoaded, `/attempt/${id}`));
      await context.close();
    }
    report('Chromium', times);
  } finally {
    await browser.close();
    await servers.stop();
  }
}

async function inShell() {
  const servers = await startServers({ fixedPorts: true });
  try {
    const id = await seedAttempt(servers);
    const times = [];
    for (let run = 0; run < runs; run++) {
      const shell = await startShell();
      try {
        const user = storedUser(await tokensOf(servers));
        // The first start shows the sign-in gate; the next load of the page starts signed in.
        await shell.inPage((entry) => localStorage.setItem(entry.key, entry.value), user);
        await shell.driver.get(`${PAGE_ORIGIN}/`);
        const shown = await shell.inPage(libraryShown);
        if (!shown.ok) throw new Error(shown.error);
        const loaded = await shell.inPage(routeToLoaded, `/attempt/${id}`);
        if (!loaded.ok) throw new Error(loaded.error);
        times.push(loaded.value);
      } finally {
        await shell.stop();
      }
    }
    report('Real shell', times);
  } finally {
    await servers.stop();
  }
}

if (values.only !== 'shell') await inChromium();
if (values.only !== 'chromium') await inShell();
