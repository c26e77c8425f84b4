// The Notebook in Chromium against the local servers: a student's PDF with their own highlights, a
// classmate's shared by name, comments and a drawing; the list by page, a search over quotes and
// comments, and opening a highlight and an item. Servers of their own, as the notes are made here.
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { asUser, textHighlight } from '../harness/notesApi';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS = demoId('book:river-atlas');

const test = testOnServersOfItsOwn(90_000);

const highlight = (email: string, id: string, page: number, quote: string, extra: Record<string, unknown> = {}) =>
  textHighlight({ author: email, id, book: ATLAS, page, quote, box: { x: 40, y: 120, width: 200, height: 14 } }, extra);

async function openBook(page: Page, control: ServersClient) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, control, SAM);
  await page.goto(`${control.url('page')}/read/${ENGLISH}/${ATLAS}?p=1`);
  await expect(page.locator('[data-pagenumber="1"] .textLayer span').first()).toBeVisible({ timeout: 30_000 });
}

test('lists the book’s notes by page, finds words across quote and comment, and opens a highlight and a drawing', async ({ page, control, request }) => {
  const mine = demoId('annotation:e2e-nb-mine');
  const theirs = demoId('annotation:e2e-nb-theirs');
  const drawing = demoId('annotation:e2e-nb-drawing');
  await asUser(request, control, SAM, '/api/v14/add/annotation', highlight(SAM, mine, 3, 'the heron waited', { text: 'Look at the birds' }));
  await asUser(request, control, AVA, '/api/v14/add/annotation', highlight(AVA, theirs, 1, 'the old bridge', { visibleToUsers: [demoId(`user:${SAM}`)] }));
  await asUser(request, control, SAM, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: theirs, text: 'made of stones', version: '2' });
  await asUser(request, control, SAM, '/api/v14/add/annotation', {
    ...highlight(SAM, drawing, 3, ''),
    type: 'Path',
    version: '3',
    data: { rect: { x: 10, y: 10, width: 50, height: 50 }, stroke: '#00aa00', strokeWidth: 4, paths: [] },
  });
  await openBook(page, control);

  await page.getByRole('button', { name: 'Notebook' }).click();
  const sheet = page.locator('[data-notebook]');
  await expect(sheet.locator('section[aria-label]')).toHaveCount(2);
  await expect(sheet.locator('section[aria-label="Page 1"]')).toContainText('“the old bridge”');
  await expect(sheet.locator('section[aria-label="Page 1"]')).toContainText('1 comment');
  const page3 = sheet.locator('section[aria-label="Page 3"]');
  await expect(page3).toContainText('“the heron waited”');
  await expect(page3).toContainText('Look at the birds');
  await expect(page3.getByRole('button', { name: 'Drawing by You, page 3. Opens in Enhanced Annotations.' })).toBeVisible();

  const search = page.getByLabel('Search notes and comments');
  await search.fill('bridge STONES');
  await expect(sheet.locator('[data-notebook-entry]')).toHaveCount(1);
  await search.fill('nothing like this');
  await expect(sheet).toContainText('Nothing matches your search.');
  await search.fill('');

  await page3.getByText('“the heron waited”').click();
  await expect(sheet).toBeHidden();
  await expect(page).toHaveURL(/[?&]p=3\b/, { timeout: 10_000 });
  // A PDF highlight opens in its page's strip, its thread expanded.
  const strip = page.getByRole('region', { name: 'Comments on page 3' });
  await expect(strip.getByRole('button', { name: /“the heron waited”/ })).toHaveAttribute('aria-expanded', 'true');
  await strip.getByRole('button', { name: 'Close' }).click();

  await page.getByRole('button', { name: 'Notebook' }).click();
  await page.getByRole('button', { name: /^Drawing by You, page 3/ }).click();
  await expect(page.locator('[data-notebook]')).toBeHidden();
  await expect.poll(() => page.evaluate(() => document.querySelector('[data-pagenumber="3"]')?.getBoundingClientRect().top ?? 9999)).toBeLessThan(400);
});

test('the Mine / Shared with me filter: the list alone, or the pages too with Apply to pages, which the Notebook button shows', async ({ page, control, request }) => {
  const mine = demoId('annotation:e2e-nb-filter-mine');
  const theirs = demoId('annotation:e2e-nb-filter-theirs');
  await asUser(request, control, SAM, '/api/v14/add/annotation', highlight(SAM, mine, 1, 'the heron waited'));
  await asUser(request, control, AVA, '/api/v14/add/annotation', highlight(AVA, theirs, 1, 'the old bridge', { visibleToUsers: [demoId(`user:${SAM}`)], data: { rects: [{ x: 40, y: 300, left: 40, top: 300, width: 200, height: 14 }] } }));
  await openBook(page, control);
  const drawn = (id: string) => page.locator(`[data-pagenumber="1"] [data-highlight-id="${id}"]`);
  await expect(drawn(mine).first()).toBeVisible();
  await expect(drawn(theirs).first()).toBeVisible();

  await page.getByRole('button', { name: 'Notebook' }).click();
  const sheet = page.locator('[data-notebook]');
  const entries = sheet.locator('[data-notebook-entry]');
  await expect(entries).toHaveCount(2);
  const applyToPages = sheet.getByRole('switch', { name: 'Apply this filter to the pages' });
  await expect(applyToPages).toHaveAttribute('aria-checked', 'false');
  // Off: Mine off hides the user's own in the list only.
  await sheet.getByRole('button', { name: 'Mine (1)' }).click();
  await expect(entries).toHaveCount(1);
  await expect(sheet).toContainText('“the old bridge”');
  await expect(drawn(mine).first()).toBeVisible();
  await expect(page.getByRole('button', { name: 'Notebook', exact: true })).toBeVisible();

  // On: the pages draw only what is listed, and the button says so.
  await applyToPages.click();
  await expect(drawn(mine)).toHaveCount(0);
  await expect(drawn(theirs).first()).toBeVisible();
  const filteredButton = page.getByRole('button', { name: 'Notebook (the pages are filtered)' });
  await expect(filteredButton).toBeVisible();
  await expect(filteredButton.locator('[data-filtered-dot]')).toHaveCount(1);
  await expect.poll(async () => (await control.requests({ path: '/api/v14/update/app_state', method: 'PUT' })).map((one) => one.body ?? '').join('')).toContain('Filtering Annotations');

  // The saved filter comes back with the book: Shared with me alone, applied.
  await page.reload();
  await expect(page.locator('[data-pagenumber="1"] .textLayer span').first()).toBeVisible({ timeout: 30_000 });
  await expect(drawn(theirs).first()).toBeVisible();
  await expect(drawn(mine)).toHaveCount(0);
  await filteredButton.click();
  await expect(sheet.getByRole('switch', { name: 'Apply this filter to the pages' })).toHaveAttribute('aria-checked', 'true');
  await expect(sheet.getByRole('button', { name: 'Mine (1)' })).toHaveAttribute('aria-pressed', 'false');
  await expect(sheet.getByRole('button', { name: 'Shared with me (1)' })).toHaveAttribute('aria-pressed', 'true');
  await expect(entries).toHaveCount(1);
  // Switched off, the pages show everyone's again while the list keeps its choice.
  await sheet.getByRole('switch', { name: 'Apply this filter to the pages' }).click();
  await expect(drawn(mine).first()).toBeVisible();
  await expect(entries).toHaveCount(1);
  await expect(page.getByRole('button', { name: 'Notebook', exact: true })).toBeVisible();
});
