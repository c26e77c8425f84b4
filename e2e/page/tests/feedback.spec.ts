// The feedback button against the local servers, its remote flag answered by the test in place of the
// analytics service (page.route): absent with the flag off and signed out; the screenshot, the form, the
// record the control service's feedback endpoint receives, and the notice when a send fails.
import type { Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

// One after another: a send the servers are told to fail is the next one they get, whichever test sends
// it, and the records are told apart by their sender.
test.describe.configure({ mode: 'default' });

const AVA = 'ava.patel@riverbend.example';
const ANALYTICS = 'https://analytics.lumenleaf-test.example';
const FLAG = 'beta-feedback-button';

/** The analytics service as the page meets it: the flags answer with the flag on or off, the rest taken. */
async function withAnalytics(page: Page, flagOn: boolean) {
  await page.addInitScript((host) => {
    window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, POSTHOG_KEY: 'phc_lumenleaf_test', POSTHOG_HOST: host };
    Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false });
    Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => undefined });
  }, ANALYTICS);
  await page.route(`${ANALYTICS}/**`, (route) => {
    if (!new URL(route.request().url()).pathname.startsWith('/flags')) return route.fulfill({ json: {} });
    return route.fulfill({
      json: {
        featureFlags: { [FLAG]: flagOn },
        flags: { [FLAG]: { key: FLAG, enabled: flagOn, metadata: { id: 1, version: 1 } } },
        errorsWhileComputingFlags: false,
      },
    });
  });
}

async function openLibrary(page: Page, servers: ServersClient, flagOn: boolean) {
  await withAnalytics(page, flagOn);
  await withShellDouble(page);
  await withNativeHttp(page);
  await startSignedIn(page, servers, AVA);
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
}

// The analytics client records nothing for a browser that looks driven or headless (its user agent, its
// brands, navigator.webdriver); here it is to take the browser for a user's.
test.use({ userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0.0.0 Safari/537.36' });

const button = (page: Page) => page.getByRole('button', { name: '💡 Feedback' });
const flagsAnswered = (page: Page) => page.waitForResponse((answer) => answer.url().startsWith(`${ANALYTICS}/flags`));
const received = async (servers: ServersClient) => {
  const answer = await fetch(`${servers.url('control')}/control/feedback`);
  return ((await answer.json()) as { result: Record<string, unknown>[] }).result;
};

test('no button while the flag is off, nor for a signed-out user', async ({ page, servers, browser }) => {
  const flags = flagsAnswered(page);
  await openLibrary(page, servers, false);
  await flags;
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await expect(page.locator('#feedback-button')).toHaveCount(0);

  const elsewhere = await browser.newContext();
  const signedOut = await elsewhere.newPage();
  await withAnalytics(signedOut, true);
  await withShellDouble(signedOut);
  const answered = flagsAnswered(signedOut);
  await signedOut.goto('/');
  await answered;
  await expect(signedOut.getByTestId('sign-in-gate')).toBeVisible();
  await expect(signedOut.locator('#feedback-button')).toHaveCount(0);
  await elsewhere.close();
});

test('sends an idea with a screenshot of the page and the link to the analytics event', async ({ page, servers }) => {
  await openLibrary(page, servers, true);
  // The screenshot's engine loads with the first press: held, the dialog shows that it is at work.
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  await page.route('**/assets/html2canvas*', async (route) => {
    await released;
    await route.continue();
  });
  await button(page).click();
  const dialog = page.getByRole('dialog', { name: 'Feedback' });
  await expect(dialog.getByRole('status')).toHaveText('Creating screenshot...');
  const submit = dialog.getByRole('button', { name: 'Submit' });
  await expect(submit).toBeDisabled();
  release();
  await expect(dialog.getByRole('img', { name: 'Screenshot of the page' })).toBeVisible({ timeout: 15_000 });
  await expect(submit).toBeEnabled();

  // A report needs its summary.
  await submit.click();
  await expect(dialog).toBeVisible();
  expect(await dialog.getByLabel('Short Summary').evaluate((input: HTMLInputElement) => input.validity.valueMissing)).toBe(true);

  await dialog.getByRole('tab', { name: '🐛 Bug' }).click();
  await dialog.getByLabel('Short Summary').fill('Tiles overlap');
  await dialog.getByLabel('Feedback (optional)').fill('On the second row of Year 9 English');
  await submit.click();
  await expect(dialog).toHaveCount(0);

  await expect.poll(async () => (await received(servers)).filter((record) => record.email === AVA).length).toBe(1);
  const record = (await received(servers)).find((record) => record.email === AVA)!;
  expect(Object.keys(record).sort()).toEqual(['appName', 'email', 'feedback', 'feedbackTitle', 'image', 'openReplaySessionURL', 'origin', 'type']);
  expect(record).toMatchObject({
    type: 'Bug',
    feedbackTitle: 'Tiles overlap',
    feedback: 'On the second row of Year 9 English',
    appName: 'WebApp',
    origin: new URL(page.url()).origin,
  });
  expect(record.openReplaySessionURL).toMatch(new RegExp(`^${ANALYTICS}/events/[0-9a-f-]{36}/\\d{4}-\\d\\d-\\d\\dT[\\d:.]+Z$`));
  const image = Buffer.from(record.image as string, 'base64');
  expect(image.subarray(1, 4).toString('latin1')).toBe('PNG');
  expect(image.length).toBeLessThanOrEqual(1024 * 1024);
});

test('says so when the feedback could not be sent', async ({ page, servers }) => {
  await openLibrary(page, servers, true);
  await servers.script({ service: 'control', method: 'POST', path: '/add-feedback', status: 500, body: { error: 'Down for maintenance' }, times: 1 });
  await button(page).click();
  const dialog = page.getByRole('dialog', { name: 'Feedback' });
  await expect(dialog.getByRole('img', { name: 'Screenshot of the page' })).toBeVisible({ timeout: 15_000 });
  await dialog.getByLabel('Short Summary').fill('It froze');
  await dialog.getByRole('button', { name: 'Submit' }).click();
  // The dialog closes as for a send that went, and the notice tells otherwise.
  await expect(dialog).toHaveCount(0);
  await expect(page.getByText('Feedback not sent')).toBeVisible();
});
