// The older Annotations sheet on a media book in Chromium against the local servers: adding a note with
// the dialog, the per-person filter, the confirmations, comments, Edit on a drawn item, and an "Admin"
// changing a classmate's note. Servers of their own, as the notes are made here.
import { demoId } from '@lumenleaf/servers';
import type { Locator, Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { asUser } from '../harness/notesApi';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';
const JORDAN = 'jordan.hale@riverbend.example';
const SCIENCE = demoId('cloud:Year 10 Science');
const BIRDSONG = demoId('book:morning-birdsong');
const userId = (email: string) => demoId(`user:${email}`);

interface StoreWindow {
  __LMF_STORE__: {
    store: {
      getState(): {
        ReaderState: { readerData: { viewState: { annotationFilter?: string; annotationFilterUsers?: string[] } } };
        AnnotationsState: { selectedAnnotation: { id: string } | null; currentlyDrawing?: { pageNumber: number }; currentTool: string };
      };
    };
  };
}
const storeState = (page: Page) => page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState());

const test = testOnServersOfItsOwn(90_000);

const mediaNote = (email: string, id: string, text: string, extra: Record<string, unknown> = {}) => ({
  id,
  authorID: userId(email),
  bookID: BIRDSONG,
  bookType: 'MEDIA',
  type: 'Text',
  version: '2',
  color: '#FFF100',
  selectedText: '',
  text,
  location: { pageNumber: 1 },
  visibleInClouds: [],
  visibleToUsers: [],
  options: {},
  ...extra,
});

async function openBook(page: Page, control: ServersClient, email: string) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await page.addInitScript(() => {
    window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, EXPOSE_STORE: '1' };
  });
  await startSignedIn(page, control, email);
  await page.goto(`${control.url('page')}/read/${SCIENCE}/${BIRDSONG}`);
  await expect(page.getByTestId('media-viewer')).toBeVisible({ timeout: 30_000 });
}

async function openSheet(page: Page, control: ServersClient, email = SAM): Promise<Locator> {
  await openBook(page, control, email);
  await page.getByRole('button', { name: 'Annotations', exact: true }).click();
  const sheet = page.getByRole('dialog', { name: 'Annotations', exact: true });
  await expect(sheet).toBeVisible();
  return sheet;
}

const card = (sheet: Locator, text: string) => sheet.locator('[data-older-annotation]').filter({ hasText: text });

test('Create Annotation adds a private note while Shared is off, whatever clouds were ticked; Cancel asks once something changed', async ({ page, control }) => {
  const sheet = await openSheet(page, control);
  await expect(sheet).toContainText('No annotations currently available. Try adding in some annotations or adjusting your filters.');

  await sheet.getByRole('button', { name: 'Create Annotation' }).click();
  let dialog = page.getByRole('dialog', { name: 'Add Annotation' });
  // Unchanged, Cancel closes at once.
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await expect(dialog).toBeHidden();

  await sheet.getByRole('button', { name: 'Create Annotation' }).click();
  dialog = page.getByRole('dialog', { name: 'Add Annotation' });
  await dialog.getByLabel('Note').fill('Listen for the wren');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  const ask = page.getByRole('alertdialog', { name: 'Cancel Annotation' });
  await expect(ask).toContainText('Your progress will be lost if you cancel, are you sure?');
  await ask.getByRole('button', { name: 'Cancel' }).click();
  await expect(ask).toBeHidden();
  await expect(dialog.getByLabel('Note')).toHaveValue('Listen for the wren');

  // Shared on shows the open cloud ticked; off again, the note stays private.
  await dialog.getByRole('switch', { name: 'Private' }).click();
  await expect(dialog.getByRole('button', { name: /Clouds/ })).toContainText('1');
  await dialog.getByRole('switch', { name: 'Shared' }).click();
  await dialog.getByRole('button', { name: 'Color' }).click();
  await dialog.getByRole('group', { name: 'Colors' }).getByRole('button').nth(6).click();
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(dialog).toBeHidden();

  const made = card(sheet, 'Listen for the wren');
  await expect(made).toBeVisible();
  await expect(made.getByLabel('Private')).toBeVisible();
  await expect(made).toHaveCSS('border-left-color', 'rgb(0, 0, 255)');
  await expect(made).toContainText('Page: 1');
  await expect(made).toContainText('less than a minute ago');

  // The confirmation's Confirm closes the dialog without a note.
  await sheet.getByRole('button', { name: 'Create Annotation' }).click();
  dialog = page.getByRole('dialog', { name: 'Add Annotation' });
  await dialog.getByLabel('Note').fill('Not this one');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('alertdialog', { name: 'Cancel Annotation' }).getByRole('button', { name: 'Confirm' }).click();
  await expect(dialog).toBeHidden();
  await expect(sheet.locator('[data-older-annotation]')).toHaveCount(1);
});

test('applying the filter with no users ticked saves "Filtering Annotations" and an empty list, and hides the notes', async ({ page, control, request }) => {
  await asUser(request, control, SAM, '/api/v14/add/annotation', mediaNote(SAM, demoId('annotation:e2e-older-mine'), 'Dawn chorus at 0:40'));
  const sheet = await openSheet(page, control);
  await expect(card(sheet, 'Dawn chorus at 0:40')).toBeVisible();

  await sheet.getByRole('button', { name: 'Show Annotation Filters' }).click();
  const filters = page.getByRole('dialog', { name: 'Annotation Filters' });
  await expect(filters.getByRole('switch', { name: 'Sam Lee' })).toBeChecked();
  await expect(filters.getByRole('button', { name: 'Apply Changes' })).toBeHidden();
  await filters.getByText('Select All Users').click();
  await expect(filters.getByRole('switch', { name: 'Sam Lee' })).not.toBeChecked();
  await filters.getByRole('button', { name: 'Apply Changes' }).click();
  await expect(filters).toBeHidden();

  await expect(sheet).toContainText('No annotations currently available.');
  const { viewState } = (await storeState(page)).ReaderState.readerData;
  expect(viewState.annotationFilter).toBe('Filtering Annotations|Path|Rectangle|OverlayText|Circle|HTML|Media|Image|Text');
  expect(viewState.annotationFilterUsers).toEqual([]);

  // Every user and every type again: "All Annotations".
  await sheet.getByRole('button', { name: 'Show Annotation Filters' }).click();
  await filters.getByRole('switch').first().click();
  await filters.getByRole('button', { name: 'Apply Changes' }).click();
  await expect(card(sheet, 'Dawn chorus at 0:40')).toBeVisible();
  expect((await storeState(page)).ReaderState.readerData.viewState.annotationFilter).toBe('All Annotations|Path|Rectangle|OverlayText|Circle|HTML|Media|Image|Text');
});

test('comments: Enter in the empty field posts an empty comment, and deleting one asks first', async ({ page, control, request }) => {
  const note = demoId('annotation:e2e-older-comments');
  await asUser(request, control, SAM, '/api/v14/add/annotation', mediaNote(SAM, note, 'The blackbird again'));
  await asUser(request, control, SAM, '/api/v14/add/comment', { subjectType: 'Annotation', subjectId: note, text: 'at 1:10 too', version: '2' });
  const sheet = await openSheet(page, control);
  const item = card(sheet, 'The blackbird again');
  await item.getByRole('button', { name: 'Comments (1)' }).click();
  const comments = item.locator('[data-older-comments]');
  await expect(comments).toContainText('at 1:10 too');

  await comments.getByRole('textbox', { name: 'Write a comment...' }).press('Enter');
  await expect(item.getByRole('button', { name: 'Comments (2)' })).toBeVisible();

  const first = comments.locator('[data-comment-id]').filter({ hasText: 'at 1:10 too' });
  await first.getByRole('button', { name: 'Delete comment' }).click();
  const ask = page.getByRole('dialog').filter({ hasText: 'Delete Comment' });
  await expect(ask).toContainText('Are you sure you want to delete this comment?');
  await ask.getByRole('button', { name: 'Cancel' }).click();
  await expect(first).toBeVisible();
  await first.getByRole('button', { name: 'Delete comment' }).click();
  await page.getByRole('dialog').filter({ hasText: 'Delete Comment' }).getByRole('button', { name: 'Delete' }).click();
  await expect(first).toBeHidden();
  await expect(item.getByRole('button', { name: 'Comments (1)' })).toBeVisible();

  // Deleting the note asks too.
  await item.getByRole('button', { name: 'Delete', exact: true }).click();
  const askNote = page.getByRole('dialog').filter({ hasText: 'Delete Annotation' });
  await expect(askNote).toContainText('Are you sure you want to delete this annotation?');
  await askNote.getByRole('button', { name: 'Delete' }).click();
  await expect(item).toBeHidden();
});

test('Edit on a drawn item closes the sheet and opens its page in the drawing mode with the item selected', async ({ page, control, request }) => {
  const drawing = demoId('annotation:e2e-older-drawing');
  await asUser(request, control, SAM, '/api/v14/add/annotation', {
    ...mediaNote(SAM, drawing, ''),
    type: 'Path',
    version: '3',
    bookType: null,
    location: { pageNumber: 2 },
    data: { rect: { x: 10, y: 10, width: 50, height: 50 }, stroke: '#00aa00', strokeWidth: 4, paths: [] },
  });
  const sheet = await openSheet(page, control);
  const item = sheet.locator(`[data-older-annotation="${drawing}"]`);
  await expect(item).toContainText('Page: 2');
  await item.getByRole('button', { name: 'Edit' }).click();
  await expect(sheet).toBeHidden();
  await expect(page.getByRole('toolbar', { name: 'Drawing tools' })).toBeVisible();
  const { AnnotationsState } = await storeState(page);
  expect(AnnotationsState.selectedAnnotation?.id).toBe(drawing);
  expect(AnnotationsState.currentlyDrawing).toEqual({ pageNumber: 2 });
  expect(AnnotationsState.currentTool).toBe('Select');
});

test('an "Admin" edits a classmate’s shared note in the Update dialog', async ({ page, control, request }) => {
  const members = [TESSA, 'alex.rivera@riverbend.example', SAM, 'ava.patel@riverbend.example', 'noah.kim@riverbend.example', JORDAN].map(userId);
  await asUser(request, control, TESSA, `/api/v14/update/cloud?cloudId=${SCIENCE}`, { members }, 'PUT');
  await asUser(request, control, SAM, '/api/v14/add/annotation', mediaNote(SAM, demoId('annotation:e2e-older-shared'), 'Robins sing first', { visibleToUsers: [userId(JORDAN)] }));
  const sheet = await openSheet(page, control, JORDAN);
  const item = card(sheet, 'Robins sing first');
  await expect(item).toContainText('Sam Lee');
  await item.getByRole('button', { name: 'Edit' }).click();
  const dialog = page.getByRole('dialog', { name: 'Update Annotation' });
  await expect(dialog.getByLabel('Note')).toHaveValue('Robins sing first');
  await expect(dialog.getByRole('switch', { name: 'Shared' })).toBeChecked();
  // A media note needs its text.
  await dialog.getByLabel('Note').fill('');
  await expect(dialog.getByRole('button', { name: 'Update' })).toBeDisabled();
  await dialog.getByLabel('Note').fill('Robins sing first, then wrens');
  await dialog.getByRole('button', { name: 'Update' }).click();
  await expect(dialog).toBeHidden();
  await expect(card(sheet, 'Robins sing first, then wrens')).toBeVisible();
  await expect(card(sheet, 'Robins sing first, then wrens').getByLabel('Shared with 1 users')).toBeVisible();
});

test('opening the sheet leaves the recording where it was, in the same player', async ({ page, control }) => {
  await openBook(page, control, SAM);
  // The player draws an audio or a video element, after what the source looks like.
  const clip = page.getByTestId('media-viewer').locator('audio, video');
  await expect.poll(() => clip.evaluate((audio: HTMLMediaElement) => audio.readyState), { timeout: 30_000 }).toBeGreaterThanOrEqual(1);
  await clip.evaluate(async (audio: HTMLMediaElement) => {
    (window as unknown as { playingClip: HTMLMediaElement }).playingClip = audio;
    const seeked = new Promise((done) => audio.addEventListener('seeked', done, { once: true }));
    audio.currentTime = 1.5;
    await seeked;
  });

  await page.getByRole('button', { name: 'Annotations', exact: true }).click();
  await expect(page.getByRole('dialog', { name: 'Annotations', exact: true })).toBeVisible();
  const after = await page.evaluate(() => {
    const audio = document.querySelector<HTMLMediaElement>('[data-testid="media-viewer"] :is(audio, video)');
    return { same: audio === (window as unknown as { playingClip: HTMLMediaElement }).playingClip, time: audio?.currentTime };
  });
  expect(after).toEqual({ same: true, time: 1.5 });
});
