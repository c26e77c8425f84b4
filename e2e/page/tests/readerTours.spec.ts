// The reader's guided tours in Chromium against the local servers: the "Add a note" practice end to end
// with its keep-or-delete question, a skipped colour, an older highlight tapped, a reload mid-practice and
// a refused delete; "Getting started" carried from the library into the book, paused on leaving it and
// carried on; no reader tour in an EPUB and no translation offline; every step of "The reader" and of
// "Immersive Reader" pointing at its target. Each test has servers of its own: the practice makes notes.
import { demoId, demoUsers, startServers, type LocalServers } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, serversClient, test as base, type ServersClient } from '../harness/fixtures';
import { pageDir } from '../harness/globalSetup';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const SAM_ID = demoUsers().find((user) => user.email === SAM)!.id;
const PRACTICE_KEY = `lumenleaf.tours.practice.${SAM_ID}`;
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS = `/read/${ENGLISH}/${demoId('book:river-atlas')}`;
const VALLEY = `/read/${ENGLISH}/${demoId('book:valley-stories')}`;

const test = base.extend<{ own: LocalServers; control: ServersClient }>({
  // eslint-disable-next-line no-empty-pattern
  own: async ({}, use, testInfo) => {
    testInfo.setTimeout(120_000);
    const own = await startServers({ pageDir });
    await use(own);
    await own.stop();
  },
  control: async ({ request, own }, use) => {
    await use(serversClient(request, (name) => own.urls[name]!));
  },
});

const card = (page: Page) => page.locator('[role=dialog][data-tour-ui]');
const heading = (page: Page) => card(page).getByRole('heading');
const forward = (page: Page) => card(page).getByRole('button', { name: /^(Next|Done|Skip|Back to the tour)$/ });
const helpTab = (page: Page) => page.getByRole('button', { name: 'Help and tours' });
const noteCard = (page: Page) => page.locator('#annotation-popover');
const question = (page: Page) => page.getByRole('dialog', { name: /^Keep your practice notes?\?$/ });
const textLayer = (page: Page, n: number) => page.locator(`[data-pagenumber="${n}"] .textLayer`);

async function signIn(page: Page, control: ServersClient, address: string) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, control, SAM);
  await page.goto(`${control.url('page')}${address}`);
}

async function openBook(page: Page, control: ServersClient, address = ATLAS) {
  await signIn(page, control, address);
  await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
}

async function cardTitle(page: Page): Promise<string> {
  await expect(card(page)).toBeVisible();
  return ((await heading(page).textContent()) ?? '').replace(/^Step \d+ of \d+: /, '');
}

async function expectTitle(page: Page, title: string) {
  await expect(heading(page)).toHaveText(new RegExp(`(^|: )${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`));
}

/** Starts a tour or a piece from the tours list the help tab opens. */
async function startFromList(page: Page, title: string) {
  await helpTab(page).click();
  await page.getByRole('menuitem', { name: 'All tours…' }).click();
  const list = page.getByRole('dialog', { name: 'Tours' });
  await list.getByRole('button', { name: `Start: ${title}` }).click();
  await expect(list).toHaveCount(0);
}

/** Forward card by card to the end of the run, answering the titles shown. */
async function walk(page: Page): Promise<string[]> {
  const titles: string[] = [];
  for (;;) {
    await expect(card(page)).toBeVisible({ timeout: 15_000 });
    const shown = (await heading(page).textContent()) ?? '';
    titles.push(await cardTitle(page));
    await forward(page).click();
    await expect.poll(async () => ((await card(page).count()) === 0 ? '' : await heading(page).textContent()), { timeout: 15_000 }).not.toBe(shown);
    if ((await card(page).count()) === 0) {
      await expect(page.locator('[data-tour-ui]')).toHaveCount(0);
      return titles;
    }
  }
}

/** Drags the mouse over a few words of a page's text. */
async function selectWords(page: Page, n: number, which = 0) {
  const span = textLayer(page, n).locator('span', { hasText: /\w+ \w+ \w+/ }).nth(which);
  const box = (await span.boundingBox())!;
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2, { steps: 8 });
  await page.mouse.up();
}

async function sent(control: ServersClient, method: string, path: string) {
  return control.requests({ service: 'api', method, path });
}

/** From the list's start to "Add your note", with a green highlight made. */
async function practiseUpToTheNote(page: Page) {
  await startFromList(page, 'Add a note');
  await expectTitle(page, 'Select some words');
  await expect(forward(page)).toHaveText('Skip');
  await selectWords(page, 1);
  await expectTitle(page, 'Pick a colour');
  await noteCard(page).getByRole('button', { name: 'Highlight green' }).click();
  await expectTitle(page, 'Add your note');
}

test('"Add a note" end to end: the note, its comment, and "Delete it" deletes the comment, then the note', async ({ page, control }) => {
  await openBook(page, control);
  await practiseUpToTheNote(page);
  const note = noteCard(page).getByRole('textbox', { name: 'Note' });
  await note.fill('My practice note');
  await note.press('Enter');
  await expectTitle(page, 'Share your notes');
  // The card is back on the practice note, which stays Private.
  await expect(noteCard(page)).toBeVisible();
  await forward(page).click();
  await expectTitle(page, 'Add a comment');
  const box = page.locator('[data-thread-page] [data-tour~="reader.commentBox"]').getByRole('textbox', { name: 'Write a comment' });
  await box.fill('A practice comment');
  await box.press('Enter');
  // It moves on by itself once the comment shows.
  await expectTitle(page, 'That’s a note');
  await forward(page).click();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);

  await expect(question(page)).toHaveText(/Keep your practice note\?The tour made a note on page 1 for you to practise with: “[^”]+”\. Keep it with your other notes, or delete it and its comments\./);
  const [made] = await sent(control, 'POST', '/api/v14/add/annotation');
  const madeId = JSON.parse(made!.body!).id as string;
  expect(JSON.parse(made!.body!)).toMatchObject({ visibleInClouds: [], visibleToUsers: [] });
  await question(page).getByRole('button', { name: 'Delete it' }).click();
  await expect(question(page)).toHaveCount(0);
  await expect.poll(async () => (await sent(control, 'DELETE', '/api/v14/delete/annotation')).length).toBe(1);
  const deletes = (await control.requests({ service: 'api', method: 'DELETE' })).map((request) => [request.path, request.query.id]);
  const [comment] = await sent(control, 'POST', '/api/v14/add/comment');
  expect(deletes).toEqual([
    ['/api/v14/delete/comment', JSON.parse(comment!.body!).id],
    ['/api/v14/delete/annotation', madeId],
  ]);
  expect(await page.evaluate((key) => localStorage.getItem(key), PRACTICE_KEY)).toBeNull();
});
