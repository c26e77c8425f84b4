// The assessment and attempt pages in Chromium against the local servers, as a learner and a trainer:
// learners sent on from the trainers' routes, the service's refusal in the same words on the page's own
// road and the shell's HTTP command, the titles, the heading from the library's origin entry and the way back to the
// cloud, the attempts dialog, and stored feedback that can neither run nor cover the page.
import { demoId } from '@lumenleaf/servers';
import type { Page, Route } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { httpBridgeAnswers } from '@lumenleaf/shell-bridge/double/http';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';
const PERSUASIVE = demoId('assessment:Persuasive Writing');
const ENGLISH = demoId('cloud:Year 9 English');
const SCIENCE = demoId('cloud:Year 10 Science');
const SAM_ID = demoId(`user:${SAM}`);
const NO_SUCH_ATTEMPT = { error: 'x', error_description: 'No such attempt' };
const MISSING = '64b0000000000000000000ff';

const json = (body: unknown, status = 200) => ({ status, contentType: 'application/json', body: JSON.stringify(body) });

/** Sam's attempts at Persuasive Writing, his draft first. */
async function samsAttempts(servers: ServersClient): Promise<Array<Record<string, unknown> & { id: string }>> {
  const { accessToken } = await servers.signIn(SAM);
  const answer = await fetch(`${servers.url('api')}/api/ab/wc/attempt/search?assessmentId=${PERSUASIVE}&userId=${SAM_ID}`, { headers: { Authorization: `Bearer ${accessToken}` } });
  const attempts = ((await answer.json()) as { result: Array<Record<string, unknown> & { id: string }> }).result;
  return [...attempts.filter((attempt) => !attempt.submitted), ...attempts.filter((attempt) => attempt.submitted)];
}

/** Answers the attempt search with the server's attempts changed by `change`. */
async function changeAttempts(page: Page, change: (attempts: Array<Record<string, unknown>>) => unknown[]) {
  await page.route('**/api/ab/wc/attempt/search?*', async (route: Route) => {
    const answer = await route.fetch();
    const body = (await answer.json()) as { result: Array<Record<string, unknown>> };
    await route.fulfill(json({ result: change(body.result) }));
  });
}

/** The page in the shell double, its requests sent by the shell's HTTP bridge over the page's own fetch. */
async function inShell(page: Page) {
  await withShellDouble(page);
  await page.addInitScript({
    content: `var __name = (target) => target;
    (() => {
      const bridge = (${httpBridgeAnswers.toString()})();
      const double = window.__LMF_SHELL_DOUBLE__;
      const answer = double.invoke.bind(double);
      double.invoke = async (command, args, bytes) => (bridge[command] ? bridge[command](args, bytes) : answer(command, args, bytes));
    })();`,
  });
}

const panel = (page: Page) => page.getByTestId('assessment-frame').locator('main section');

test('a learner on any of the four trainers’ routes is sent on, leaving no entry behind', async ({ page, servers }) => {
  const [attempt] = await samsAttempts(servers);
  await inShell(page);
  await startSignedIn(page, servers, SAM);
  await page.goto('/');
  for (const [from, to] of [
    [`/assessment/${PERSUASIVE}/grade/users/${SAM_ID}/attempts/${attempt!.id}/form`, `/attempt/${attempt!.id}`],
    [`/assessment/${PERSUASIVE}/grade/users/${SAM_ID}/attempts/${attempt!.id}`, `/assessment/${PERSUASIVE}`],
    [`/assessment/${PERSUASIVE}/grade/preview/form`, `/assessment/${PERSUASIVE}`],
    [`/assessment/${PERSUASIVE}/grade/preview/student-report/${SAM_ID}`, `/assessment/${PERSUASIVE}`],
  ]) {
    await page.evaluate((path) => {
      history.pushState({}, '', path);
      dispatchEvent(new PopStateEvent('popstate'));
    }, from!);
    await expect(page).toHaveURL(new RegExp(`${to}$`));
    await expect(page.getByTestId('assessment-frame')).toBeVisible();
    expect(await page.evaluate(() => history.length)).toBeGreaterThan(1);
    await page.goBack();
    await expect(page).toHaveURL(/\/$/);
  }
});

for (const road of ['browser', 'shell'] as const) {
  test(`a refused attempt shows the service’s words and nothing else (${road === 'shell' ? 'the shell’s HTTP command' : 'the page’s fetch'})`, async ({ page, servers }) => {
    await inShell(page);
    if (road === 'shell') {
      await withNativeHttp(page, undefined, (url) =>
        url.pathname === `/api/ab/wc/attempt/${MISSING}` ? new Response(JSON.stringify(NO_SUCH_ATTEMPT), { status: 404, headers: { 'Content-Type': 'application/json' } }) : undefined,
      );
    } else {
      await page.route(`**/api/ab/wc/attempt/${MISSING}`, (route) => route.fulfill(json(NO_SUCH_ATTEMPT, 404)));
    }
    await startSignedIn(page, servers, SAM);
    await page.goto(`/attempt/${MISSING}`);
    await expect(panel(page)).toHaveText('Failed to load attempt: Attempt API request failed (404): No such attempt', { timeout: 15_000 });
    await expect(page.getByTestId('attempt-form')).toHaveCount(0);
  });
}

test('each page has its title, a learner’s labels and the origin’s heading; an invalid origin is ignored; Back selects the cloud', async ({ page, servers }) => {
  const [attempt] = await samsAttempts(servers);
  await inShell(page);
  await startSignedIn(page, servers, SAM);
  await page.addInitScript(
    ([key, value]) => {
      if (!sessionStorage.getItem('origin-written')) {
        sessionStorage.setItem(key!, value!);
        sessionStorage.setItem('origin-written', '1');
      }
    },
    [`assessment-origin:${PERSUASIVE}`, JSON.stringify({ cloudId: ENGLISH, cloudName: 'Year 9 English', containerPosition: 0, cloudPosition: 0, selectedCloudId: SCIENCE })],
  );
  await page.goto(`/assessment/${PERSUASIVE}`);
  await expect(page).toHaveTitle('Lumenleaf App | Assessment');
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · Attempts');
  await expect(page.getByTestId('assessment-unit-line')).toHaveText('ENG9-PW · Year 9 English');
  await expect(page.getByRole('heading', { level: 1 })).toHaveText('Persuasive Writing');
  const bar = await page.getByTestId('assessment-bar').boundingBox();
  expect(bar!.height).toBeGreaterThanOrEqual(52);
  expect(await page.locator('[data-reader-bar="top"]').evaluate((element) => getComputedStyle(element).zIndex)).toBe('210');

  await page.goto(`/attempt/${attempt!.id}`);
  await expect(page).toHaveTitle('Lumenleaf App | Attempt');
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · Continue Attempt');
  await expect(page.getByTestId('attempt-form')).toBeVisible();

  await page.getByRole('button', { name: 'Back to clouds' }).click();
  await expect(page).toHaveURL(/\/$/);
  await expect(page.getByRole('region', { name: 'Year 10 Science', exact: true }).getByRole('button', { expanded: true })).toBeVisible();

  await page.evaluate(([key, value]) => sessionStorage.setItem(key!, value!), [`assessment-origin:${PERSUASIVE}`, JSON.stringify({ cloudId: ENGLISH, cloudName: 'Year 9 English', containerPosition: 'top', cloudPosition: 0 })]);
  await page.goto(`/assessment/${PERSUASIVE}`);
  await expect(page.getByTestId('assessment-unit-line')).toHaveText('ENG9-PW');
});

test('the attempts dialog orders an attempt made at 1,700,000,000 seconds among milliseconds and opens one', async ({ page, servers }) => {
  const [attempt] = await samsAttempts(servers);
  await changeAttempts(page, () => [
    { ...attempt, created: 1_700_000_000, submitted: false, isMarkingComplete: false, submittedAt: undefined },
    { ...attempt, id: 'older-ms', created: 1_600_000_000_000, submitted: true, isMarkingComplete: true },
  ]);
  await inShell(page);
  await startSignedIn(page, servers, SAM);
  await page.goto(`/assessment/${PERSUASIVE}`);
  await page.getByRole('button', { name: 'Attempts' }).click();
  const dialog = page.getByRole('dialog', { name: 'Attempts' });
  await expect(dialog.getByText('2 attempts · Most recent first')).toBeVisible();
  const cards = dialog.getByTestId('attempt-card');
  await expect(cards.nth(0)).toContainText('Attempt 2');
  await expect(cards.nth(0)).toContainText('In progress');
  await expect(cards.nth(0)).toContainText(`Created ${new Date(1_700_000_000_000).toLocaleDateString('en-US', { day: 'numeric', month: 'short', year: 'numeric' })}`);
  await expect(cards.nth(0)).toContainText('Continue attempt');
  await expect(cards.nth(1)).toContainText('Attempt 1');
  await expect(cards.nth(1)).toContainText('Graded');
  await expect(cards.nth(1)).toContainText('View feedback');
  await cards.nth(0).getByRole('button').click();
  await expect(page).toHaveURL(new RegExp(`/attempt/${attempt!.id}$`));
  await expect(dialog).toHaveCount(0);
});

test('trainer feedback can neither run nor cover the bar; toasts still show and its link opens a new page', async ({ page, servers, context }) => {
  await changeAttempts(page, (attempts) => [
    {
      ...attempts[0],
      submitted: true,
      isMarkingComplete: true,
      notes:
        '<p>Well argued.</p><script>window.__ran = "script"</script><img src="x" onerror="window.__ran = \'handler\'"><a href="javascript:window.__ran=\'link\'">bad link</a> <a href="https://example.org/rubric">rubric</a>' +
        '<div class="lmf-fixed lmf-inset-0" style="position:fixed;inset:0;z-index:99999;background:red">cover</div><div id="centered-toast-root">fake root</div>',
    },
  ]);
  await context.route('https://example.org/**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<title>Rubric</title>' }));
  await inShell(page);
  await startSignedIn(page, servers, SAM);
  await page.goto(`/assessment/${PERSUASIVE}`);
  await page.getByRole('button', { name: 'Trainer feedback' }).click();
  const feedback = page.getByTestId('trainer-feedback');
  await expect(feedback).toContainText('Well argued.');
  await feedback.getByText('bad link').click();
  expect(await page.evaluate(() => (window as { __ran?: string }).__ran)).toBeUndefined();
  expect(await page.locator('#centered-toast-root').count()).toBeLessThanOrEqual(1);
  expect(await feedback.locator('[id="centered-toast-root"]').count()).toBe(0);

  // The box stays inside the feedback; the bar's middle is still the bar's.
  const cover = await feedback.getByText('cover').boundingBox();
  const box = await feedback.boundingBox();
  expect(cover!.y).toBeGreaterThanOrEqual(box!.y - 1);
  expect(cover!.height).toBeLessThanOrEqual(box!.height + 1);
  await page.keyboard.press('Escape');
  const onBar = await page.evaluate(() => {
    const bar = document.querySelector('[data-testid="assessment-bar"]')!.getBoundingClientRect();
    return !!document.elementFromPoint(bar.left + bar.width / 2, bar.top + bar.height / 2)?.closest('[data-reader-bar]');
  });
  expect(onBar).toBe(true);

  await page.getByRole('button', { name: 'Trainer feedback' }).click();
  const opened = context.waitForEvent('page');
  await feedback.getByRole('link', { name: 'rubric' }).click();
  expect((await opened).url()).toBe('https://example.org/rubric');
  await expect(page).toHaveURL(new RegExp(`/assessment/${PERSUASIVE}$`));
});

test('a trainer on the attempt form route sees the frame’s own label and the Attempts way to the assessment', async ({ page, servers }) => {
  const [attempt] = await samsAttempts(servers);
  await inShell(page);
  await startSignedIn(page, servers, TESSA);
  await page.goto(`/assessment/${PERSUASIVE}/grade/users/${SAM_ID}/attempts/${attempt!.id}/form`);
  await expect(page).toHaveTitle('Lumenleaf App | Attempt');
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · Edit Attempt');
  await expect(page.getByTestId('attempt-form')).toBeVisible();
  await expect(page.getByTestId('save-status-bar')).toHaveAttribute('data-status', 'idle');
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByTestId('attempt-form')).toHaveAttribute('data-writes', '1');
  await expect(page.getByTestId('save-status-bar').getByRole('status')).toHaveText('Saved');

  await page.goto(`/assessment/${PERSUASIVE}/grade/preview/form`);
  await expect(page).toHaveTitle('Lumenleaf App | Assessment Preview');
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · Preview');
  await expect(page.getByTestId('teacher-preview')).toHaveText('4 elements');

  await page.goto(`/assessment/${PERSUASIVE}`);
  await expect(page.getByTestId('assessment-bar-title')).toHaveText('Persuasive Writing · Assessment');
  await expect(page.getByRole('button', { name: 'Attempts' })).toHaveCount(0);
});
