// The comment strips and margin markers of a PDF's pages in Chromium against the local servers, with two
// students and their teacher in one cloud: a marker opening its page's strip, a comment one student sends
// reaching the other with the next poll, a refused comment keeping its text and the other drafts, and a
// notification's link picking out its comment. Servers of their own, as the notes are made here.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext, Browser, Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { asUser, textHighlight } from '../harness/notesApi';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS = demoId('book:river-atlas');
const TEACHERS_NOTE = demoId('annotation:e2e-strip-teacher');
const SAMS_NOTE = demoId('annotation:e2e-strip-sam');

const test = testOnServersOfItsOwn(120_000);

const highlight = (email: string, id: string, top: number, quote: string, extra: Record<string, unknown> = {}) =>
  textHighlight({ author: email, id, book: ATLAS, page: 1, quote, box: { x: 60, y: top, width: 220, height: 14 } }, extra);

/** The teacher's highlight shared with the cloud, and Sam's private one, both on page 1. */
async function notesOnPageOne(request: APIRequestContext, control: ServersClient) {
  await asUser(request, control, TESSA, '/api/v14/add/annotation', highlight(TESSA, TEACHERS_NOTE, 140, 'where the two rivers meet', { text: 'Why here?', visibleInClouds: [ENGLISH] }));
  await asUser(request, control, SAM, '/api/v14/add/annotation', highlight(SAM, SAMS_NOTE, 300, 'the lowland marshes'));
}

async function openBook(page: Page, control: ServersClient, email: string, query = 'p=1') {
  await page.setViewportSize({ width: 1280, height: 900 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, control, email);
  await page.goto(`${control.url('page')}/read/${ENGLISH}/${ATLAS}?${query}`);
  await expect(page.locator('[data-pagenumber="1"] .textLayer span').first()).toBeVisible({ timeout: 30_000 });
}

async function newPage(browser: Browser): Promise<Page> {
  const context = await browser.newContext();
  return context.newPage();
}

const strip = (page: Page) => page.getByRole('region', { name: 'Comments on page 1' });
const marker = (page: Page, id: string) => page.locator(`[data-page-pips="1"] [data-pip="${id}"]`);

test("a comment sent from one student's strip reaches the other's strip with the next poll", async ({ page, browser, control, request }) => {
  await notesOnPageOne(request, control);
  const ava = await newPage(browser);
  await ava.clock.install();
  await openBook(ava, control, AVA);
  await openBook(page, control, SAM);

  // Sam's margin: the teacher's highlight by her initials; his own private one has no marker yet.
  await expect(marker(page, TEACHERS_NOTE)).toHaveText('TM');
  await expect(marker(page, TEACHERS_NOTE)).toHaveAccessibleName("Tessa Morgan's highlight.");
  await expect(marker(page, SAMS_NOTE)).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Notes and comments on this page (1)' }).first()).toBeVisible();

  await marker(page, TEACHERS_NOTE).click();
  await expect(strip(page)).toBeVisible();
  await expect(strip(page).getByRole('button', { name: /“where the two rivers meet”/ })).toHaveAttribute('aria-expanded', 'true');
  await expect(strip(page).getByRole('button', { name: /“the lowland marshes”/ })).toHaveAttribute('aria-expanded', 'false');
  await expect(strip(page)).toContainText('Why here?');
  await expect(marker(page, TEACHERS_NOTE)).toHaveAttribute('aria-pressed', 'true');

  // Ava has the same thread open from the page's corner button.
  await ava.locator('[data-page-pips="1"]').getByRole('button', { name: /^Notes and comments on this page/ }).click();
  await strip(ava).getByRole('button', { name: /“where the two rivers meet”/ }).click();
  await expect(strip(ava)).toContainText('Why here?');

  await strip(page).getByLabel('Write a comment').fill('Because the valley is flat');
  await strip(page).getByRole('button', { name: 'Send' }).click();
  await expect(strip(page).locator('[data-comment-on]')).toContainText(['Because the valley is flat']);
  await expect(strip(page).getByLabel('Write a comment')).toHaveValue('');
  await expect(marker(page, TEACHERS_NOTE).locator('[data-badge="count"]')).toHaveText('1');
  await expect.poll(async () => (await control.requests({ path: '/api/v14/add/comment', method: 'POST' })).length).toBe(1);

  await expect(strip(ava).locator('[data-comment-on]')).toHaveCount(0);
  // The library's changes poll, every five minutes, brings the comment.
  await ava.clock.fastForward('05:01');
  await expect(strip(ava).locator('[data-comment-on]')).toContainText(['Because the valley is flat'], { timeout: 15_000 });
  await expect(strip(ava).locator('[data-comment-on]')).toContainText(['Sam Lee']);
  await ava.context().close();
});

test('a refused comment keeps its text, and the draft of the other thread stays', async ({ page, control, request }) => {
  await notesOnPageOne(request, control);
  await openBook(page, control, SAM);
  await page.locator('[data-page-pips="1"]').getByRole('button', { name: /^Notes and comments on this page/ }).click();
  await strip(page).getByRole('button', { name: /“the lowland marshes”/ }).click();
  await strip(page).getByLabel('Write a comment').fill('a draft for later');
  await strip(page).getByRole('button', { name: /“where the two rivers meet”/ }).click();
  await expect(strip(page).getByLabel('Write a comment')).toHaveValue('');

  await control.script({ service: 'api', method: 'POST', path: '/api/v14/add/comment', status: 403, body: { error: 'Not allowed' }, times: 1 });
  await strip(page).getByLabel('Write a comment').fill('This one fails');
  await strip(page).getByRole('button', { name: 'Send' }).click();
  await expect(strip(page).getByRole('alert')).toHaveText("Your comment wasn't sent. Check your connection and try again.");
  await expect(strip(page).getByLabel('Write a comment')).toHaveValue('This one fails');
  await expect(strip(page).locator('[data-comment-on]')).toHaveCount(0);

  await strip(page).getByRole('button', { name: /“the lowland marshes”/ }).click();
  await expect(strip(page).getByLabel('Write a comment')).toHaveValue('a draft for later');
  await strip(page).getByRole('button', { name: /“where the two rivers meet”/ }).click();
  await expect(strip(page).getByLabel('Write a comment')).toHaveValue('This one fails');
  // Typing hides the message; sending again goes through.
  await strip(page).getByLabel('Write a comment').press('End');
  await strip(page).getByLabel('Write a comment').pressSequentially('!');
  await expect(strip(page).getByRole('alert')).toHaveCount(0);
  await strip(page).getByRole('button', { name: 'Send' }).click();
  await expect(strip(page).locator('[data-comment-on]')).toContainText(['This one fails!']);

  await strip(page).getByRole('button', { name: 'Close' }).click();
  await expect(strip(page)).toHaveCount(0);
});

test("a notification's link opens the page's strip on its note and picks out the comment", async ({ page, control, request }) => {
  await notesOnPageOne(request, control);
  for (const text of ['First thought', 'Second thought', 'Third thought']) {
    await asUser(request, control, AVA, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: TEACHERS_NOTE, text, visibleInClouds: [ENGLISH], version: '2' });
  }
  const linked = await asUser(request, control, AVA, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: TEACHERS_NOTE, text: 'The one the link names', visibleInClouds: [ENGLISH], version: '2' });
  await openBook(page, control, TESSA, `p=1&note=${TEACHERS_NOTE}&comment=${linked!.id}`);

  await expect(strip(page)).toBeVisible();
  await expect(strip(page).getByRole('button', { name: /“where the two rivers meet”/ })).toHaveAttribute('aria-expanded', 'true');
  const picked = strip(page).locator(`[data-comment-id="${linked!.id}"]`);
  await expect(picked).toHaveAttribute('data-picked', 'true');
  await expect(picked).toBeInViewport();
  // The pick-out lasts four seconds, once.
  await expect(picked).not.toHaveAttribute('data-picked', 'true', { timeout: 8_000 });
  await expect(page.getByRole('dialog', { name: 'Highlight and note' })).toHaveCount(0);
  // The comment's news was marked read as its thread expanded.
  await expect
    .poll(async () => (await control.requests({ path: '/api/v14/notifications/read', method: 'POST' })).map((one) => one.body ?? ''))
    .toContainEqual(expect.stringContaining(TEACHERS_NOTE));
});

test("the highlight card's Comments: a PDF highlight's open its page's strip, an EPUB highlight's show on the card", async ({ page, control, request }) => {
  await notesOnPageOne(request, control);
  await openBook(page, control, SAM);
  const mineOnPage = page.locator(`[data-highlight-id="${SAMS_NOTE}"]`).first();
  await expect(mineOnPage).toBeVisible();
  const box = (await mineOnPage.boundingBox())!;
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  const card = page.getByRole('dialog', { name: 'Highlight and note' });
  await card.getByRole('button', { name: 'Comments (0)' }).click();
  await expect(card).toHaveCount(0);
  await expect(strip(page).getByRole('button', { name: /“the lowland marshes”/ })).toHaveAttribute('aria-expanded', 'true');

  await page.goto(`${control.url('page')}/read/${ENGLISH}/${demoId('book:valley-stories')}`);
  await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
  const paragraph = page.frameLocator('[data-testid="epub-pages"] iframe').first().locator('p').first();
  const words = (await paragraph.boundingBox())!;
  await page.mouse.move(words.x + 2, words.y + 8);
  await page.mouse.down();
  await page.mouse.move(words.x + Math.min(words.width, 200), words.y + 8, { steps: 8 });
  await page.mouse.up();
  await page.getByRole('dialog', { name: 'Highlight the selected text' }).getByRole('button', { name: 'Highlight blue' }).click();
  await card.getByRole('button', { name: 'Comments (0)' }).click();
  await expect(card).toContainText('No comments yet.');
  await card.getByLabel('Write a comment').fill('A first comment on the card');
  await card.getByLabel('Write a comment').press('Enter');
  await expect(card.locator('[data-comment-on]')).toHaveText(/^YouA first comment on the card$/);
  await expect(card.getByLabel('Write a comment')).toHaveValue('');
  await expect(card.getByRole('button', { name: 'Hide comments' })).toBeVisible();
  await expect.poll(async () => (await control.requests({ path: '/api/v14/add/comment', method: 'POST' })).length).toBe(1);
});
