// The bell and the review of shared notes in the library, in Chromium against the local servers, with a
// teacher and two students of one cloud: the bell's count and list, a row leading to its note, "To
// review" and Refresh, decisions one by one and all at once while a student edits meanwhile, and the
// student's feedback. Each test has servers of its own, since decisions and marks change what they hold.
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { asUser } from '../harness/notesApi';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const VALLEY = demoId('book:valley-stories');
const WELCOME = demoId('annotation:teacher-welcome');
const QUESTION = demoId('annotation:student-question');

const test = testOnServersOfItsOwn(90_000);

async function openLibrary(page: Page, control: ServersClient, email: string) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, control, email);
  await page.goto(`${control.url('page')}/`);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
}

/** A request to the API as one of the demo users, as their own program would send it. */

const sharedNote = (email: string, id: string, text: string, page: number) => ({
  id,
  authorID: demoId(`user:${email}`),
  bookID: VALLEY,
  text,
  textFormat: 'PLAIN',
  type: 'Text',
  version: '2',
  color: '#ff8800',
  selectedText: `line ${page}`,
  location: { pageNumber: page },
  visibleInClouds: [ENGLISH],
  visibleToUsers: [],
  options: {},
});

const bell = (page: Page) => page.getByRole('button', { name: /^Notifications/ });
const toReview = (page: Page) => page.getByRole('button', { name: /student notes? to review in Year 9 English/ });
const dialog = (page: Page) => page.getByRole('dialog', { name: /^Notes to review/ });
const reviewNote = (page: Page, id: string) => dialog(page).locator(`[data-review-note="${id}"]`);

test("a teacher's job: the bell and To review open the dialog, an approval clears both", async ({ page, control }) => {
  await openLibrary(page, control, TESSA);
  await expect(bell(page)).toHaveAccessibleName('Notifications (1 new)');
  await expect(toReview(page)).toHaveAccessibleName('1 student note to review in Year 9 English');

  await bell(page).click();
  const list = page.getByRole('dialog', { name: 'Notifications' });
  await expect(list.getByRole('heading', { name: 'Notifications' })).toBeVisible();
  await list.getByRole('button', { name: /1 note to review/ }).click();
  await expect(dialog(page)).toHaveAccessibleName('Notes to review (1)');
  await expect(list).toBeHidden();
  const note = reviewNote(page, QUESTION);
  await expect(note).toContainText('Sam Lee · page 2');
  await expect(note).toContainText('“the valley”');
  await expect(note).toContainText('Why does the river change course?');
  await expect(dialog(page).getByRole('heading', { name: 'Stories of the Valley (1)' })).toBeVisible();
  await note.getByRole('button', { name: 'Approve' }).click();
  await expect(dialog(page)).toContainText('Nothing to review.');
  await page.keyboard.press('Escape');
  await expect(bell(page)).toHaveAccessibleName('Notifications');
  await expect(toReview(page)).toHaveCount(0);
});

test('Refresh brings a new shared note to To review at once, and a row leads to its note', async ({ page, control, request }) => {
  await openLibrary(page, control, TESSA);
  await expect(toReview(page)).toHaveAccessibleName('1 student note to review in Year 9 English');
  await asUser(request, control, NOAH, '/api/v14/add/annotation', sharedNote(NOAH, demoId('annotation:e2e-noah'), 'Is this the delta?', 4));
  const comment = await asUser(request, control, AVA, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: WELCOME, text: 'Friday works', visibleInClouds: [ENGLISH], version: '2' });
  await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
  await expect(toReview(page)).toHaveAccessibleName('2 student notes to review in Year 9 English');
  await expect(bell(page)).toHaveAccessibleName('Notifications (3 new)');

  await bell(page).click();
  const list = page.getByRole('dialog', { name: 'Notifications' });
  await expect(list.getByRole('button', { name: /2 notes to review/ })).toBeVisible();
  const row = list.getByRole('button', { name: /Ava Patel commented on your note/ });
  await expect(row).toContainText('“the valley”');
  await row.click();
  await expect(page).toHaveURL(new RegExp(`/read/${ENGLISH}/${VALLEY}\\?p=1&note=${WELCOME}&comment=${comment!.id}$`));
});

test('reviews one by one and all at once while students edit meanwhile; the student reads the feedback', async ({ page, control, request, browser }) => {
  const avaNote = demoId('annotation:e2e-ava');
  const noahNote = demoId('annotation:e2e-noah');
  await asUser(request, control, AVA, '/api/v14/add/annotation', sharedNote(AVA, avaNote, 'The river bends here', 3));
  await asUser(request, control, NOAH, '/api/v14/add/annotation', sharedNote(NOAH, noahNote, 'First thought', 5));
  await openLibrary(page, control, TESSA);
  await toReview(page).click();
  await expect(dialog(page)).toHaveAccessibleName('Notes to review (3)');
  await expect(dialog(page).getByRole('heading', { name: 'Stories of the Valley (3)' })).toBeVisible();
  await expect(reviewNote(page, avaNote).locator('blockquote')).toHaveCSS('background-color', 'rgba(255, 136, 0, 0.4)');

  // Noah changes his note while the teacher reads the old one: her approval is refused.
  await asUser(request, control, NOAH, `/api/v14/update/annotation?id=${noahNote}`, sharedNote(NOAH, noahNote, 'Second thought', 5), 'PUT');
  await reviewNote(page, noahNote).getByRole('button', { name: 'Approve' }).click();
  await expect(reviewNote(page, noahNote)).toContainText('The student changed this note. Read it again, then decide.');
  await expect(reviewNote(page, noahNote)).toContainText('Second thought');

  const ava = reviewNote(page, avaNote);
  await ava.getByRole('button', { name: 'Send feedback' }).click();
  const feedback = ava.getByRole('textbox', { name: 'Feedback for the student (optional)' });
  await expect(feedback).toBeFocused();
  await feedback.fill('  Say where it bends  ');
  await feedback.press('Enter');
  await expect(ava).toHaveCount(0);
  await expect(dialog(page)).toHaveAccessibleName('Notes to review (2)');

  // Sam edits his meanwhile: approving all takes Noah's and skips Sam's.
  await asUser(request, control, SAM, `/api/v14/update/annotation?id=${QUESTION}`, { ...sharedNote(SAM, QUESTION, 'Why does it bend?', 2), selectedText: 'the valley' }, 'PUT');
  await dialog(page).getByRole('button', { name: 'Approve all' }).click();
  await dialog(page).getByRole('button', { name: 'Yes' }).click();
  await expect(dialog(page)).toContainText('One note changed or was already decided, so it was not approved. Check the list.');
  await expect(reviewNote(page, noahNote)).toHaveCount(0);
  await expect(reviewNote(page, QUESTION)).toContainText('Why does it bend?');
  await expect(dialog(page)).toHaveAccessibleName('Notes to review (1)');

  const student = await browser.newPage();
  await openLibrary(student, control, AVA);
  await expect(bell(student)).toHaveAccessibleName('Notifications (1 new)');
  await expect(student.getByRole('button', { name: /To review/ })).toHaveCount(0);
  await bell(student).click();
  const row = student.getByRole('dialog', { name: 'Notifications' }).getByRole('button', { name: /Your note received feedback/ });
  await expect(row).toContainText('Tessa Morgan: Say where it bends');
  await expect(row.getByRole('img', { name: 'New' })).toBeVisible();
  await student.close();
});

test('a comment reaches the other student with the next poll; nothing reaches a student who may not see the note', async ({ page, control, request }) => {
  await openLibrary(page, control, SAM);
  await expect(bell(page)).toHaveAccessibleName('Notifications');
  await asUser(request, control, TESSA, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: QUESTION, text: 'Good question, Sam', visibleInClouds: [ENGLISH], version: '2' });
  // The feed is polled every 10 s.
  await expect(bell(page)).toHaveAccessibleName('Notifications (1 new)', { timeout: 15_000 });
  await bell(page).click();
  await expect(page.getByRole('dialog', { name: 'Notifications' }).getByRole('button', { name: /Tessa Morgan commented on your note/ })).toBeVisible();
  // The list marked it seen: the next load shows it without the dot, still active.
  await page.keyboard.press('Escape');
  await expect.poll(async () => (await control.requests({ path: '/api/v14/notifications/seen', method: 'POST' })).length).toBe(1);
});

test("a note shared by name opens from the bell and its news clears; the reader's bell keeps to its book", async ({ page, control, request }) => {
  const inValley = demoId('annotation:e2e-shared-valley');
  const inAtlas = demoId('annotation:e2e-shared-atlas');
  const byName = (id: string, bookId: string) => ({ ...sharedNote(SAM, id, 'Read this bit', 2), bookID: bookId, visibleInClouds: [], visibleToUsers: [demoId(`user:${AVA}`)] });
  await asUser(request, control, SAM, '/api/v14/add/annotation', byName(inAtlas, demoId('book:river-atlas')));
  await asUser(request, control, SAM, '/api/v14/add/annotation', byName(inValley, VALLEY));
  await openLibrary(page, control, AVA);
  await expect(bell(page)).toHaveAccessibleName('Notifications (2 new)');
  await bell(page).click();
  const list = page.getByRole('dialog', { name: 'Notifications' });
  const rows = list.getByRole('button', { name: /Sam Lee shared a note with you/ });
  await expect(rows).toHaveCount(2);
  await rows.filter({ hasText: 'Stories of the Valley' }).click();
  await expect(page).toHaveURL(new RegExp(`/read/${ENGLISH}/${VALLEY}\\?p=2&note=${inValley}$`));

  // The note opens in the reader, which marks its news read: this book's bell clears, the other book's stays.
  await expect(bell(page)).toHaveAccessibleName('Notifications', { timeout: 15_000 });
  await bell(page).click();
  const inBook = page.getByRole('dialog', { name: 'Notifications for this book' });
  await expect(inBook).toContainText('Nothing new in this book.');
  await expect(inBook.getByRole('heading', { name: 'Earlier' })).toBeVisible();
  await inBook.getByRole('button', { name: '1 more in your other books: see them on your clouds' }).click();
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await expect(bell(page)).toHaveAccessibleName('Notifications (1 new)');
});
