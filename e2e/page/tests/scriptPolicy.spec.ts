// The built page under the page service's script policy, the one the shell sends with its pages: the
// library, the readers (the PDF engine and its worker, EPUB section frames) and the kits run with no
// script refused, and the servers' settings arrive in a script file beside what a test hands over.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const POLICY = "script-src 'self'";

interface WatchedWindow {
  __lmfViolations: string[];
}

/**
 * Watches for refused scripts from before the page's first script: the top frame's violation events
 * (directive and what was blocked) and every frame's console reports of them.
 */
async function watchViolations(page: Page): Promise<() => Promise<{ events: string[]; reports: string[] }>> {
  const reports: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) reports.push(message.text());
  });
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as WatchedWindow).__lmfViolations = seen;
    document.addEventListener('securitypolicyviolation', (event) => seen.push(`${event.effectiveDirective} ${event.blockedURI}`));
  });
  return async () => ({ events: await page.evaluate(() => (window as unknown as WatchedWindow).__lmfViolations), reports });
}

const NONE = { events: [], reports: [] };

test('the page comes with the policy and no inline script, its settings merged with a test\'s own', async ({ page, servers }) => {
  const violations = await watchViolations(page);
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1', API_ORIGIN: 'http://127.0.0.1:9' };
  });
  const answer = (await page.goto('/dev/kits'))!;
  expect(answer.headers()['content-security-policy']).toBe(POLICY);
  await expect(page.getByTestId('kit-showcase')).toBeVisible();
  expect(await page.locator('script:not([src])').count()).toBe(0);
  const settings = await page.evaluate(() => (window as { __LMF_SETTINGS__?: unknown }).__LMF_SETTINGS__);
  expect(settings).toEqual({ EXPOSE_STORE: '1', API_ORIGIN: 'http://127.0.0.1:9', CONTENT_ORIGIN: servers.url('content'), ACCOUNTS_AUTHORITY: servers.url('accounts'), FEEDBACK_URL: `${servers.url('control')}/add-feedback`, WEBAPP_ORIGIN: servers.url('page') });
  expect(await violations()).toEqual(NONE);
});

test('the library runs with no script refused', async ({ page, servers }) => {
  const violations = await watchViolations(page);
  await withShellDouble(page);
  await withNativeHttp(page);
  await startSignedIn(page, servers, 'tessa.morgan@riverbend.example');
  const answer = (await page.goto('/'))!;
  expect(answer.headers()['content-security-policy']).toBe(POLICY);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await expect(page.locator('section[data-cloud-id]').first()).toBeVisible();
  expect(await violations()).toEqual(NONE);
});

test('the PDF reader draws a book with its engine and worker, with no script refused', async ({ page, servers }) => {
  const violations = await watchViolations(page);
  await page.goto(`/dev/reader?file=${encodeURIComponent(`${servers.url('content')}/fixtures/reader-sample.pdf`)}`);
  await expect(page.locator('[data-pagenumber="1"] .canvasWrapper canvas')).toBeVisible();
  await expect(page.locator('[data-pagenumber="1"] .textLayer')).toContainText('Page 1 (i)');
  expect(await violations()).toEqual(NONE);
});

test('the EPUB reader shows a section in its frame, with none of the page\'s scripts refused', async ({ page, servers }) => {
  const violations = await watchViolations(page);
  await page.goto(`/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.url('content')}/fixtures/eight-chapters.epub`)}`);
  await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
  await expect(page.frameLocator('[data-testid="epub-pages"] iframe').first().locator('h1')).toHaveText('Chapter 1');
  // The one refusal is the book's own inline handler, reported as the engine parses its chapter into a
  // document of the page; no script runs in such a document, and the handler is gone before it shows.
  const seen = await violations();
  expect(seen.events).toEqual(['script-src-attr inline']);
  expect(seen.reports).toHaveLength(1);
});
