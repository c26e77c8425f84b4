// The reader's guided tours in Chromium against the local servers: the "Add a note" practice end to end
// with its keep-or-delete question, a skipped colour, an older highlight tapped, a reload mid-practice and
// a refused delete; "Getting started" carried from the library into the book, paused on leaving it and
// carried on; no reader tour in an EPUB; every step of "The reader" and of
// "Immersive Reader" pointing at its target. Each test has servers of its own: the practice makes notes.
import { demoId, demoUsers } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const SAM_ID = demoUsers().find((user) => user.email === SAM)!.id;
const PRACTICE_KEY = `lumenleaf.tours.practice.${SAM_ID}`;
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS = `/read/${ENGLISH}/${demoId('book:river-atlas')}`;
const VALLEY = `/read/${ENGLISH}/${demoId('book:valley-stories')}`;

const test = testOnServersOfItsOwn(120_000);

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
    // Between two cards the overlay may show none while the next step gets ready.
    const after = async () => ((await page.locator('[data-tour-ui]').count()) === 0 ? 'ended' : (await card(page).count()) === 0 ? shown : await heading(page).textContent());
    await expect.poll(after, { timeout: 15_000 }).not.toBe(shown);
    if ((await after()) === 'ended') return titles;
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
  await expect.poll(async () => (await sent(control, 'PUT', '/api/v14/update/annotation')).map((request) => JSON.parse(request.body!).text)).toContain('My practice note');
  // Back opens the card on the practice note again, ready for editing.
  await card(page).getByRole('button', { name: 'Back' }).click();
  await expectTitle(page, 'Share your notes');
  await expect(noteCard(page).getByRole('textbox', { name: 'Note' })).toHaveValue('My practice note');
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

test('Skip on "Pick a colour" makes no note, passes over the comment, and asks nothing', async ({ page, control }) => {
  await openBook(page, control);
  await startFromList(page, 'Add a note');
  await selectWords(page, 1);
  await expectTitle(page, 'Pick a colour');
  const titles = await walk(page);
  expect(titles).toEqual(['Pick a colour', 'Add your note']);
  await page.waitForTimeout(1_500);
  await expect(question(page)).toHaveCount(0);
  expect(await sent(control, 'POST', '/api/v14/add/annotation')).toHaveLength(0);
  expect(await page.evaluate((key) => localStorage.getItem(key), PRACTICE_KEY)).toBeNull();
});

/** A tap on the page at the middle of an element, under the tour's dimmed layer, as a touch on it would land. */
async function tapUnderTheTour(page: Page, selector: string) {
  const send = (types: string[]) =>
    page.locator(selector).first().evaluate((element, types) => {
      const box = element.getBoundingClientRect();
      const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true };
      const under = document.elementsFromPoint(at.clientX, at.clientY).find((hit) => hit.closest('.textLayer'))!;
      // A tap puts the selection away as it lands.
      getSelection()?.removeAllRanges();
      for (const type of types) under.dispatchEvent(type === 'click' ? new MouseEvent(type, at) : new PointerEvent(type, { ...at, pointerType: 'touch' }));
    }, types);
  // The press, elsewhere than the card, closes the card on the new words first.
  await page.evaluate(() => document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'touch' })));
  await expect(noteCard(page)).toHaveCount(0);
  await send(['pointerdown', 'pointerup', 'click']);
}

test('an older highlight tapped on "Pick a colour" opens its card, and the step keeps waiting', async ({ page, control }) => {
  await openBook(page, control);
  // A highlight of the student's own, made before the practice.
  await selectWords(page, 1, 1);
  await noteCard(page).getByRole('button', { name: 'Highlight green' }).click();
  await expect.poll(async () => (await sent(control, 'POST', '/api/v14/add/annotation')).length).toBe(1);
  const older = JSON.parse((await sent(control, 'POST', '/api/v14/add/annotation'))[0]!.body!).id as string;
  await page.keyboard.press('Escape');
  await expect(noteCard(page)).toHaveCount(0);

  await startFromList(page, 'Add a note');
  await selectWords(page, 1);
  await expectTitle(page, 'Pick a colour');
  await tapUnderTheTour(page, `[data-highlight-id="${older}"]`);
  await expect(noteCard(page)).toHaveAttribute('data-note-id', older);
  await page.waitForTimeout(1_000);
  await expectTitle(page, 'Pick a colour');
  await card(page).getByRole('button', { name: 'End tour' }).click();
  await page.waitForTimeout(1_500);
  await expect(question(page)).toHaveCount(0);
  expect(await sent(control, 'POST', '/api/v14/add/annotation')).toHaveLength(1);
  expect(await page.evaluate((key) => localStorage.getItem(key), PRACTICE_KEY)).toBeNull();
});

test('a reload mid-practice asks on the next opening; a refused delete asks again', async ({ page, control }) => {
  await openBook(page, control);
  await practiseUpToTheNote(page);
  await expect.poll(async () => (await sent(control, 'POST', '/api/v14/add/annotation')).length).toBe(1);
  await page.reload();
  await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
  await expect(question(page)).toBeVisible();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);

  await control.script({ service: 'api', method: 'DELETE', path: '/api/v14/delete/annotation', status: 403 });
  await question(page).getByRole('button', { name: 'Delete it' }).click();
  await expect.poll(async () => (await sent(control, 'DELETE', '/api/v14/delete/annotation')).length).toBe(1);
  await expect(question(page)).toBeVisible();
  expect(await page.evaluate((key) => localStorage.getItem(key), PRACTICE_KEY)).not.toBeNull();
  // Kept: never asked about again.
  await question(page).getByRole('button', { name: 'Keep it' }).click();
  await expect(question(page)).toHaveCount(0);
  await page.reload();
  await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
  await page.waitForTimeout(1_500);
  await expect(question(page)).toHaveCount(0);
  expect(await page.evaluate((key) => localStorage.getItem(key), PRACTICE_KEY)).toBeNull();
});

test('"Getting started" from the library reaches "Toolbars" in the reader, pauses on leaving the book, and carries on', async ({ page, control }) => {
  await signIn(page, control, '/');
  await page.getByRole('dialog', { name: 'Take a quick tour?' }).getByRole('button', { name: /^Getting started/ }).click();
  for (;;) {
    const title = await cardTitle(page);
    if (title === 'Toolbars') break;
    const shown = await heading(page).textContent();
    await forward(page).click();
    await expect(heading(page)).not.toHaveText(shown!, { timeout: 20_000 });
  }
  await expect(page).toHaveURL(/\/read\//);
  const bar = (await page.locator('[data-tour~="reader.topBar"]').boundingBox())!;
  const placed = (await card(page).boundingBox())!;
  expect(Math.abs(placed.y - (bar.y + bar.height + 8 + 12))).toBeLessThanOrEqual(1);
  await forward(page).click();
  await expectTitle(page, 'Back button');
  // The reader's own Back goes to the clouds: the tour waits for the book.
  await page.locator('[data-tour~="reader.back"]').evaluate((button: HTMLElement) => button.click());
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  const pill = page.locator('[data-tour-paused]');
  await expect(pill).toHaveText(/^The tour is paused\./);
  await page.goBack();
  await expect(page).toHaveURL(/\/read\//);
  await helpTab(page).click();
  await page.getByRole('menuitem', { name: 'Carry on with the tour' }).click();
  await expectTitle(page, 'Back button');
  await forward(page).click();
  await expectTitle(page, 'Page navigator');
});

test('an EPUB offers no reader tour, neither in the help tab nor in the tours list', async ({ page, control }) => {
  await signIn(page, control, VALLEY);
  await expect(page.locator('iframe').first()).toBeVisible({ timeout: 20_000 });
  await helpTab(page).click();
  await expect(page.getByRole('menuitem')).toHaveText(['All tours…']);
  await page.getByRole('menuitem', { name: 'All tours…' }).click();
  const list = page.getByRole('dialog', { name: 'Tours' });
  await expect(list).toBeVisible();
  await expect(list.getByRole('button', { name: /^Start: (The reader|Immersive Reader|Getting around|Add a note)$/ })).toHaveCount(0);
  await list.getByRole('button', { name: 'Close' }).click();
});

test('every step of "The reader" and of "Immersive Reader" points at its target', async ({ page, control }) => {
  await openBook(page, control);
  const pointed: string[] = [];
  const walkPointing = async () => {
    for (;;) {
      await expect(card(page)).toBeVisible({ timeout: 15_000 });
      const shown = (await heading(page).textContent()) ?? '';
      const title = await cardTitle(page);
      const cutOut = page.locator('[data-tour-ui] > [aria-hidden][style*="200vmax"]');
      if (!title.startsWith('End of')) {
        await expect(cutOut, title).toHaveCount(1);
        pointed.push(title);
      }
      await forward(page).click();
      const after = async () => ((await page.locator('[data-tour-ui]').count()) === 0 ? 'ended' : (await card(page).count()) === 0 ? shown : await heading(page).textContent());
      await expect.poll(after, { timeout: 15_000 }).not.toBe(shown);
      if ((await after()) === 'ended') return;
    }
  };
  await startFromList(page, 'The reader');
  await walkPointing();
  // Skip passes the selection by: its card is not there to point at.
  expect(pointed).toEqual([
    'Toolbars',
    'Back button',
    'Page navigator',
    'Copy link',
    'Select some words',
    'Notebook',
    'Search notes',
    'Notes and comments',
    'Bookmarks',
    'Your bookmarks',
    'Search the book',
    'Zoom',
    'Display settings',
  ]);
  pointed.length = 0;
  await startFromList(page, 'Immersive Reader');
  await walkPointing();
  expect(pointed).toEqual([
    'Immersive Reader',
    'Page navigator',
    'Available tools',
    'Read aloud',
    'Customise Read Aloud',
    'Translate',
    'Choose a language',
    'Grammar tools',
    'Syllables and parts of speech',
    'Display settings',
    'Customise',
    'Write your own text',
    'Your text',
    'Exit Immersive Reader',
  ]);
});
