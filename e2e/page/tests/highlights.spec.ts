// Highlights and notes as students and teachers make them by mouse: the card a selection opens, the
// highlight a colour pick or a typed note makes, the note that saves itself, the audience and the review it
// brings, and the highlights drawn on their words again after a zoom and a reload.
import { demoId } from '@lumenleaf/servers';
import type { Browser, Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { asUser, textHighlight } from '../harness/notesApi';
import { startSignedIn, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const TEACHER = 'tessa.morgan@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS = `/read/${ENGLISH}/${demoId('book:river-atlas')}`;
const VALLEY = `/read/${ENGLISH}/${demoId('book:valley-stories')}`;

async function open(page: Page, servers: ServersClient, email: string, address: string) {
  await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, email);
  await page.goto(address);
}

/** Sam's highlight on the atlas's first page at `top`, shared with the cloud and scaled with its page. */
const studentsHighlight = (id: string, top: number, quote: string, extra: Record<string, unknown>) => {
  const made = textHighlight({ author: SAM, id, book: demoId('book:river-atlas'), page: 1, quote, box: { x: 80, y: top, width: 160, height: 20 } });
  return { ...made, data: { ...made.data, scaleWithPage: true }, visibleInClouds: [ENGLISH], tags: [], ...extra };
};
const card = (page: Page) => page.locator('#annotation-popover');
const textLayer = (page: Page, n: number) => page.locator(`[data-pagenumber="${n}"] .textLayer`);

/** Drags the mouse over the start of the first line of a page's text that holds a few words. */
async function selectWords(page: Page, n: number) {
  const span = textLayer(page, n).locator('span', { hasText: /\w+ \w+ \w+/ }).first();
  const box = (await span.boundingBox())!;
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2, { steps: 8 });
  await page.mouse.up();
  return box;
}

// The tests of this file make notes as the same student, one after another; each reads the requests sent
// since it began.
test.describe.configure({ mode: 'serial' });
let since = 0;
/** The place of the EPUB highlight made by mouse, for the filter's test. */
let epubRange = '';
test.beforeEach(async ({ servers }) => {
  since = await servers.lastSeq('api');
});

// The drawing tools' file writes items on the same books at the same time; only highlights and notes
// count here.
const DRAWN = new Set(['OverlayText', 'Rectangle', 'Circle', 'Media', 'Image', 'Path']);
async function sentTo(servers: ServersClient, method: string, path: string) {
  const sent = await servers.requests({ service: 'api', method, path, since });
  return sent.map((request) => JSON.parse(request.body ?? '{}') as Record<string, unknown>).filter((body) => !DRAWN.has(String(body['type'])));
}
const added = (servers: ServersClient) => sentTo(servers, 'POST', '/api/v14/add/annotation');
const updated = (servers: ServersClient) => sentTo(servers, 'PUT', '/api/v14/update/annotation');

async function asTeacher(browser: Browser, servers: ServersClient, address: string) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await open(page, servers, TEACHER, address);
  return { page, close: () => context.close() };
}

test.describe('highlights in a PDF', () => {
  test('a colour pick makes the highlight, its note saves itself, and it is drawn on its words across zoom and reload', async ({ page, servers }) => {
    await open(page, servers, SAM, ATLAS);
    await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
    await selectWords(page, 1);
    const dialog = page.getByRole('dialog', { name: 'Highlight the selected text' });
    await expect(dialog).toBeVisible();

    await dialog.getByRole('button', { name: 'Highlight green' }).click();
    await expect.poll(async () => (await added(servers)).length).toBe(1);
    const [made] = await added(servers);
    expect(made).toMatchObject({ type: 'Text', bookType: 'PDF', color: '#00D084', location: { pageNumber: 1 }, version: '2', text: '' });
    // The card stays, now editing the highlight it made.
    const editing = page.getByRole('dialog', { name: 'Highlight and note' });
    await expect(editing.getByRole('textbox', { name: 'Note' })).toBeVisible();
    await editing.getByRole('textbox', { name: 'Note' }).fill('Where the river bends');
    await expect.poll(async () => (await updated(servers)).map((body) => body.text)).toContain('Where the river bends');

    const drawn = page.locator(`[data-highlight-id="${made!.id as string}"]`).first();
    await expect(drawn).toBeVisible();
    const text = await textLayer(page, 1).boundingBox();
    const before = (await drawn.boundingBox())!;
    await page.keyboard.press('Escape');
    await expect(card(page)).toHaveCount(0);

    await page.keyboard.press('Control+Equal');
    await page.keyboard.press('Control+Equal');
    await expect.poll(async () => (await drawn.boundingBox())!.width).toBeGreaterThan(before.width * 1.1);
    const zoomedText = (await textLayer(page, 1).boundingBox())!;
    const zoomed = (await drawn.boundingBox())!;
    // The same place on the text, in proportion to the page.
    expect((zoomed.x - zoomedText.x) / zoomedText.width).toBeCloseTo((before.x - text!.x) / text!.width, 2);

    await page.reload();
    await expect(page.locator(`[data-highlight-id="${made!.id as string}"]`).first()).toBeVisible({ timeout: 20_000 });
    const again = (await page.locator(`[data-highlight-id="${made!.id as string}"]`).first().boundingBox())!;
    await page.mouse.click(again.x + again.width / 2, again.y + again.height / 2);
    const view = page.getByRole('dialog', { name: 'Highlight and note' });
    await expect(view).toContainText('Where the river bends');
    await expect(view).toContainText('You · Only me');
  });

  test('a typed note and a click away make a yellow highlight; a click away without a note makes nothing', async ({ page, servers }) => {
    await open(page, servers, SAM, ATLAS);
    await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
    await selectWords(page, 1);
    await expect(card(page)).toBeVisible();
    await page.mouse.click(5, 400);
    await expect(card(page)).toHaveCount(0);
    expect(await added(servers)).toEqual([]);

    await selectWords(page, 1);
    await card(page).getByRole('textbox', { name: 'Note' }).fill('Read again');
    await page.mouse.click(5, 400);
    await expect.poll(async () => (await added(servers)).map((body) => [body.text, body.color])).toEqual([['Read again', '#FFF100']]);
  });

  test('a student shares with the cloud and waits for the teacher, whose decision on a copy the student has changed since is refused, then sends it back', async ({ page, servers, browser, request }) => {
    await open(page, servers, SAM, ATLAS);
    await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
    await selectWords(page, 1);
    await card(page).getByRole('textbox', { name: 'Note' }).fill('Is this a delta?');
    await card(page).getByRole('button', { name: /Who can see this note/ }).click();
    await page.getByRole('menuitemradio', { name: /Cloud/ }).click();
    await expect(card(page)).toContainText('Your teacher reviews this before the cloud sees it.');
    // The closing menu gives the focus back to its button: a key pressed before then opens it again.
    await expect(page.getByRole('menu')).toHaveCount(0);
    await expect(card(page).getByRole('button', { name: /Who can see this note/ })).toBeFocused();
    await card(page).getByRole('textbox', { name: 'Note' }).press('Enter');
    await expect.poll(async () => (await added(servers)).at(-1)?.visibleInClouds).toEqual([ENGLISH]);
    const id = (await added(servers)).at(-1)!.id as string;

    const teacher = await asTeacher(browser, servers, `${ATLAS}?p=1&note=${id}`);
    try {
      const view = teacher.page.getByRole('dialog', { name: 'Highlight and note' });
      await expect(view).toContainText('Is this a delta?', { timeout: 20_000 });
      await expect(view).toContainText('Waiting for your review');
      await expect(view.getByRole('button', { name: 'Edit' })).toHaveCount(0);

      // The student changes the note while the teacher reads it: the decision meets a newer revision.
      const stored = (await added(servers)).at(-1)!;
      const changed = await request.put(`${servers.url('api')}/api/v14/update/annotation?id=${id}`, {
        headers: { Authorization: `Bearer ${await servers.tokenFor(SAM)}` },
        data: { ...stored, text: 'Is this a delta? Or a plain?' },
      });
      expect(changed.ok()).toBe(true);
      await view.getByRole('button', { name: 'Send feedback' }).click();
      await view.getByRole('textbox', { name: 'Feedback for the student (optional)' }).fill('Look at the map key');
      await view.getByRole('button', { name: 'Send feedback' }).click();
      await expect(view.getByRole('alert')).toHaveText('The student changed this note. Read it again, then decide.');
      await expect(view).toContainText('Or a plain?');
      await view.getByRole('button', { name: 'Send feedback' }).click();
      await expect(view).toContainText('Sent back by teacher');
      await expect(view).toContainText('Look at the map key');
    } finally {
      await teacher.close();
    }
  });
});

test.describe('a highlight after its colour pick and when opened again', () => {
  test('Teachers right after a colour pick is sent as the audience; opened again, an edited note saves itself', async ({ page, servers }) => {
    await open(page, servers, SAM, ATLAS);
    await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
    await selectWords(page, 1);
    await card(page).getByRole('button', { name: 'Highlight purple' }).click();
    const editing = page.getByRole('dialog', { name: 'Highlight and note' });
    await editing.getByRole('button', { name: /Who can see this note/ }).click();
    await page.getByRole('menuitemradio', { name: /Teachers/ }).click();
    await expect
      .poll(async () => (await updated(servers)).at(-1))
      .toMatchObject({ color: '#9900EF', visibleToCloudAdmins: [ENGLISH], visibleInClouds: [] });
    const [made] = await added(servers);
    expect(made).toMatchObject({ color: '#9900EF' });
    const id = made!.id as string;
    await page.keyboard.press('Escape');
    await expect(card(page)).toHaveCount(0);

    await page.goto(`${ATLAS}?p=1&note=${id}`);
    const view = page.getByRole('dialog', { name: 'Highlight and note' });
    await expect(view).toContainText('You · Teachers', { timeout: 20_000 });
    await view.getByRole('button', { name: 'Edit' }).click();
    await view.getByRole('textbox', { name: 'Note' }).fill('Ask about the delta');
    // Saved while the card stays open.
    await expect.poll(async () => (await updated(servers)).at(-1)?.text, { timeout: 10_000 }).toBe('Ask about the delta');
    await expect(view).toBeVisible();
  });
});

test.describe('approving', () => {
  test("a teacher approves a student's note shared with the cloud, and the cloud sees it", async ({ page, servers, request }) => {
    const id = Array.from({ length: 24 }, () => Math.floor(Math.random() * 16).toString(16)).join('');
    await asUser(request, servers, SAM, '/api/v14/add/annotation', studentsHighlight(id, 300, 'the delta', { color: '#FF6900', text: 'The delta has three arms' }));
    const cloudSees = async () => {
      const all = await request.post(`${servers.url('api')}/api/lmf/v14/get/all`, {
        headers: { Authorization: `Bearer ${await servers.tokenFor('ava.patel@riverbend.example')}` },
        data: { upToVersion: '3', annotationOpts: { get: true }, filterBookIds: [demoId('book:river-atlas')] },
      });
      return (((await all.json()) as { result: { annotations?: { id: string }[] } }).result.annotations ?? []).some((note) => note.id === id);
    };
    expect(await cloudSees()).toBe(false);

    await open(page, servers, TEACHER, `${ATLAS}?p=1&note=${id}`);
    const view = page.getByRole('dialog', { name: 'Highlight and note' });
    await expect(view).toContainText('Waiting for your review', { timeout: 20_000 });
    await view.getByRole('button', { name: 'Approve' }).click();
    await expect(view).not.toContainText('Waiting for your review');
    await expect(view.getByRole('button', { name: 'Approve' })).toHaveCount(0);
    const reviews = await servers.requests({ service: 'api', method: 'POST', path: `/api/v14/annotations/${id}/review`, since });
    expect(reviews.map((sent) => JSON.parse(sent.body ?? '{}') as Record<string, unknown>)).toMatchObject([{ decision: 'approve' }]);
    expect(await cloudSees()).toBe(true);
  });
});

test.describe('removing a highlight', () => {
  test('a teacher removes a student\'s shared note in two presses; a refusal shows its toast and leaves the note', async ({ page, servers, request }) => {
    const id = Array.from({ length: 24 }, () => Math.floor(Math.random() * 16).toString(16)).join('');
    // Below the highlights the other tests make at the top of the page, so a click picks this one.
    await asUser(request, servers, SAM, '/api/v14/add/annotation', studentsHighlight(id, 400, 'the valley', { color: '#EB144C', text: 'Mine to share' }));

    await open(page, servers, TEACHER, `${ATLAS}?p=1&note=${id}`);
    const view = page.getByRole('dialog', { name: 'Highlight and note' });
    await expect(view).toContainText('Mine to share', { timeout: 20_000 });
    await expect(view.getByRole('button', { name: 'Edit' })).toHaveCount(0);
    await servers.script({ service: 'api', method: 'DELETE', path: '/api/v14/delete/annotation', status: 200, body: { result: null, error: "You cannot delete another user's note" }, times: 1 });
    await view.getByRole('button', { name: "Remove student's note" }).click();
    await expect(view).toContainText("Remove student's note?");
    await view.getByRole('button', { name: "Yes, remove this student's note" }).click();
    await expect(page.getByText("Annotation not saved: You cannot delete another user's note")).toBeVisible();
    await expect(page.locator(`[data-highlight-id="${id}"]`).first()).toBeVisible();

    const box = (await page.locator(`[data-highlight-id="${id}"]`).first().boundingBox())!;
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await view.getByRole('button', { name: "Remove student's note" }).click();
    await view.getByRole('button', { name: "Yes, remove this student's note" }).click();
    await expect
      .poll(async () => (await servers.requests({ service: 'api', method: 'DELETE', path: '/api/v14/delete/annotation', since })).map((request) => request.query.id))
      .toEqual([id, id]);
    await expect(page.locator(`[data-highlight-id="${id}"]`)).toHaveCount(0);
    const left = await request.post(`${servers.url('api')}/api/lmf/v14/get/all`, {
      headers: { Authorization: `Bearer ${await servers.tokenFor(SAM)}` },
      data: { upToVersion: '3', annotationOpts: { get: true }, filterBookIds: [demoId('book:river-atlas')] },
    });
    expect(((await left.json()) as { result: { annotations?: { id: string }[] } }).result.annotations?.map((note) => note.id) ?? []).not.toContain(id);
  });
});

test.describe('highlights in an EPUB', () => {
  test('a mouse selection in the book frame opens the card and a colour pick makes an EPUB highlight', async ({ page, servers }) => {
    await open(page, servers, SAM, VALLEY);
    await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
    const frame = page.frameLocator('[data-testid="epub-pages"] iframe').first();
    const paragraph = frame.locator('p').first();
    const box = (await paragraph.boundingBox())!;
    await page.mouse.move(box.x + 2, box.y + 8);
    await page.mouse.down();
    await page.mouse.move(box.x + Math.min(box.width, 200), box.y + 8, { steps: 8 });
    await page.mouse.up();
    const dialog = page.getByRole('dialog', { name: 'Highlight the selected text' });
    await expect(dialog).toBeVisible();
    await dialog.getByRole('button', { name: 'Highlight blue' }).click();
    await expect.poll(async () => (await added(servers)).length).toBe(1);
    const [made] = await added(servers);
    expect(made).toMatchObject({ type: 'Text', bookType: 'EPUB', color: '#0693E3', location: { range: expect.stringMatching(/^epubcfi\(/) } });
    epubRange = (made!.location as { range: string }).range;
  });
});

test.describe('the saved filter', () => {
  const AVA = 'ava.patel@riverbend.example';
  const MINE_ALONE = 'Filtering Annotations|Text|Path|OverlayText|Rectangle|Circle|Image|Media|HTML';
  const rect = { x: 80, y: 60, left: 80, top: 60, right: 240, bottom: 80, width: 160, height: 20 };
  const hex = () => Array.from({ length: 24 }, () => Math.floor(Math.random() * 16).toString(16)).join('');

  test('draws only Mine on PDF and EPUB pages when the saved filter says so', async ({ page, servers, request }) => {
    const post = async (email: string, body: Record<string, unknown>) => {
      const answer = await request.post(`${servers.url('api')}/api/v14/add/annotation`, {
        headers: { Authorization: `Bearer ${await servers.tokenFor(email)}` },
        data: { id: hex(), authorID: demoId(`user:${email}`), type: 'Text', version: '2', color: '#EB144C', text: '', selectedText: 'x', visibleInClouds: [ENGLISH], visibleToUsers: [], tags: [], ...body },
      });
      expect(answer.ok()).toBe(true);
      return ((await answer.json()) as { result: { id: string } }).result.id;
    };
    const pdf = { bookID: demoId('book:river-atlas'), bookType: 'PDF', location: { pageNumber: 1 }, data: { rects: [rect], scaleWithPage: true } };
    const teachers = await post(TEACHER, pdf);
    const avas = await post(AVA, { ...pdf, data: { rects: [{ ...rect, y: 120, top: 120, bottom: 140 }], scaleWithPage: true } });
    await post(TEACHER, { bookID: demoId('book:valley-stories'), bookType: 'EPUB', location: { pageNumber: 0, range: epubRange } });
    const saveFilter = async (bookId: string, filter?: { annotationFilter: string; annotationFilterUsers: string[] }) => {
      const answer = await request.put(`${servers.url('api')}/api/v14/update/app_state?currentDateMs=${Date.now()}`, {
        headers: { Authorization: `Bearer ${await servers.tokenFor(AVA)}` },
        data: [{ tags: { webComponent: 'Reader', realm: 'ViewState', bookId }, state: { annotationFilter: '', epubFont: 'sans-serif', ...filter }, date: Date.now() }],
      });
      expect(answer.ok()).toBe(true);
    };
    const mine = { annotationFilter: MINE_ALONE, annotationFilterUsers: [demoId(`user:${AVA}`)] };

    await saveFilter(demoId('book:river-atlas'), mine);
    await open(page, servers, AVA, ATLAS);
    await expect(page.locator(`[data-highlight-id="${avas}"]`).first()).toBeVisible({ timeout: 20_000 });
    await expect(page.locator(`[data-highlight-id="${teachers}"]`)).toHaveCount(0);

    const epubHighlights = page.locator('[data-testid="epub-pages"] .lmf-epub-highlight');
    await saveFilter(demoId('book:valley-stories'));
    await page.goto(VALLEY);
    await expect(epubHighlights.first()).toBeAttached({ timeout: 20_000 });
    await saveFilter(demoId('book:valley-stories'), mine);
    await page.goto(VALLEY);
    await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
    await expect(epubHighlights).toHaveCount(0);
  });
});

test.describe('focus', () => {
  test('a highlight opened takes focus into its card, and gives it back to where it was when the card closes', async ({ page, servers }) => {
    await page.goto(`/dev/reader?bytes=1&file=${encodeURIComponent(`${servers.url('content')}/fixtures/reader-sample.pdf`)}`);
    await expect(textLayer(page, 1)).toBeVisible({ timeout: 20_000 });
    const rect = { x: 80, y: 60, left: 80, top: 60, right: 240, bottom: 80, width: 160, height: 20 };
    await page.evaluate(
      (note) => (window as unknown as { __LMF_READER_STORE__: { dispatch(action: unknown): unknown } }).__LMF_READER_STORE__.dispatch({ type: 'annotations/deltaAnnotations', payload: [note] }),
      { id: '65a1b2c3d4e5f60718293a4c', type: 'Text', bookType: 'PDF', book: 'harness-book', author: 'someone', color: '#FF6900', text: 'A note', location: { pageNumber: 1 }, data: { rects: [rect] } },
    );
    // Where a keyboard user was, as a list of notes would open a highlight.
    const before = page.locator('button:visible').first();
    await before.focus();
    await page.evaluate(() =>
      (window as unknown as { __LMF_READER_STORE__: { dispatch(action: unknown): unknown } }).__LMF_READER_STORE__.dispatch({ type: 'annotations/setSelectedAnnotation', payload: '65a1b2c3d4e5f60718293a4c' }),
    );
    await expect(card(page)).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(card(page)).toHaveCount(0);
    await expect(before).toBeFocused();
  });
});
