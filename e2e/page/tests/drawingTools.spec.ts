// The drawing tools as pupils and teachers use them on a worksheet page: text boxes typed line after line,
// area highlights, the lasso, and a teacher's clip placed from a link. Each test reads the requests the
// API received.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext, Page } from '@playwright/test';
import { ADD, DELETE, ENGLISH, openAtlas, UPDATE } from '../harness/drawingAtlas';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';

// The writes read here are those of the kinds of item this file makes.
const AVA = 'ava.patel@riverbend.example';
const KINDS = new Set(['OverlayText', 'Rectangle', 'Circle', 'Media', 'Image', 'Path']);
const TEACHER = 'tessa.morgan@riverbend.example';

interface Sent {
  method: string;
  path: string;
  body: { id?: string; type?: string; data?: { text?: string; fill?: string; stroke?: string; strokeWidth?: number; rect?: { x: number; y: number; width: number; height: number }; url?: string } };
}

async function open(page: Page, request: APIRequestContext, servers: ServersClient, email: string) {
  await openAtlas(page, request, servers, email);
  await page.getByRole('button', { name: 'Draw', exact: true }).click();
  await expect(palette(page)).toBeVisible();
}

const palette = (page: Page) => page.getByRole('toolbar', { name: 'Drawing tools' });

// Servers of its own: its uploads join the teacher's library, and its scripted answers (a slow upload,
// an empty library) would reach other files' pages.
test.describe.configure({ mode: 'serial' });
const own = serversOfTheirOwn();
const servers = own.control;
let since = 0;
test.beforeEach(async () => {
  since = await servers.lastSeq('api');
});

async function writes(servers: ServersClient, email: string): Promise<Sent[]> {
  const author = demoId(`user:${email}`);
  const ids = new Set<string>();
  const sent: Sent[] = [];
  for (const request of await servers.requests({ service: 'api', since })) {
    if (![ADD, UPDATE, DELETE].includes(request.path)) continue;
    const body = JSON.parse(request.body || '{}') as Sent['body'] & { authorID?: string };
    const id = typeof request.query.id === 'string' ? request.query.id : body.id;
    if (request.path === ADD && body.authorID === author && body.id && KINDS.has(body.type ?? '')) ids.add(body.id);
    if (!ids.has(id ?? '')) continue;
    sent.push({ method: request.method, path: request.path, body });
  }
  return sent;
}

/** A press on a page's layer at fractions of the page, dragged to `to` when given. */
async function pressOn(page: Page, selector: string, at: [number, number], to?: [number, number]) {
  const box = (await page.locator(selector).boundingBox())!;
  await page.mouse.move(box.x + box.width * at[0], box.y + box.height * at[1]);
  await page.mouse.down();
  if (to) await page.mouse.move(box.x + box.width * to[0], box.y + box.height * to[1], { steps: 8 });
  await page.mouse.up();
}

test('text boxes chain with Tab and with Enter on an empty line; an empty box saves nothing; a double-click types in one again', async ({ page, request }) => {
  test.setTimeout(60_000);
  await open(page, request, servers, AVA);
  await page.keyboard.press('t');
  await pressOn(page, '[data-text-layer="1"]', [0.1, 0.2]);
  const box = page.getByRole('textbox', { name: 'Text box' });
  await expect(box).toBeFocused();
  await page.keyboard.type('First answer');
  await page.keyboard.press('Tab');
  await expect(box).toBeFocused();
  await page.keyboard.type('Second answer');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await expect(box).toBeFocused();
  await expect(box).toHaveText('');
  await page.keyboard.type('Third');
  // Bold through the format bar, which keeps the caret in the text.
  await page.getByRole('toolbar', { name: 'Text format' }).getByRole('button', { name: 'Bold' }).click();
  await page.keyboard.type(' bold');
  await page.keyboard.press('Escape');
  await expect(palette(page)).toBeVisible();
  // Tapping the page and leaving without typing saves nothing.
  await pressOn(page, '[data-text-layer="1"]', [0.1, 0.8]);
  await expect(box).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(palette(page).getByText('Saved', { exact: true })).toBeVisible();
  await page.waitForTimeout(1_500);
  const sent = await writes(servers, AVA);
  const last = new Map<string, Sent['body']>();
  for (const each of sent) last.set(each.body.id!, each.body);
  const texts = [...last.values()].map((made) => made.data?.text ?? '');
  expect(texts).toHaveLength(3);
  expect(texts[0]).toContain('First answer');
  expect(texts[1]).toContain('Second answer');
  expect(texts[1]).not.toContain('<br>');
  expect(texts[2]).toMatch(/Third.*<(b|strong)[^>]*>.*bold/);
  const [first, second, third] = [...last.values()].map((made) => made.data!.rect!);
  expect(second!.y).toBeCloseTo(first!.y + first!.height + 8, 1);
  expect(third!.y).toBeCloseTo(second!.y + second!.height + 8, 1);
  expect(sent.every((each) => each.path !== DELETE)).toBe(true);

  // Three boxes, three undo steps; the empty one left none.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await writes(servers, AVA)).filter((each) => each.path === DELETE)).toHaveLength(1);

  // With Select, a double-click on a box types in it again rather than moving it.
  await palette(page).getByRole('button', { name: 'Select and move items' }).click();
  const written = (await page.locator('[data-pagenumber="1"]').getByText('First answer', { exact: true }).boundingBox())!;
  await page.mouse.dblclick(written.x + written.width / 2, written.y + written.height / 2);
  await expect(box).toBeFocused();
  await page.keyboard.press('End');
  await page.keyboard.type(' again');
  await page.keyboard.press('Escape');
  await expect
    .poll(async () => (await writes(servers, AVA)).filter((each) => each.path === UPDATE && (each.body.data?.text ?? '').includes('First answer again')).length)
    .toBeGreaterThan(0);
  const firstId = [...last.keys()][0];
  const moved = (await writes(servers, AVA)).filter((each) => each.path === UPDATE && each.body.id === firstId);
  expect(moved.every((each) => each.body.data!.rect!.x === first!.x && each.body.data!.rect!.y === first!.y)).toBe(true);
});

test('a filled and an outlined area highlight, a lasso over one and over both, and both deleted as one step', async ({ page, request }) => {
  await open(page, request, servers, AVA);
  await page.keyboard.press('a');
  await pressOn(page, '[data-area-layer="1"]', [0.3, 0.5], [0.5, 0.6]);
  await expect.poll(async () => (await writes(servers, AVA)).map((each) => each.body.type)).toEqual(['Rectangle']);
  const filled = (await writes(servers, AVA))[0]!.body.data!;
  expect([filled.fill, filled.stroke, filled.strokeWidth]).toEqual(['#facc1559', '#00000000', 0]);
  await palette(page).getByRole('button', { name: 'Outline' }).click();
  await pressOn(page, '[data-area-layer="1"]', [0.3, 0.75], [0.5, 0.85]);
  await expect.poll(async () => (await writes(servers, AVA)).length).toBe(2);
  const outline = (await writes(servers, AVA))[1]!.body.data!;
  expect([outline.fill, outline.stroke, outline.strokeWidth]).toEqual(['#00000000', '#ca8a04', 4]);

  // The lasso over the first highlight selects it and hands back to Select.
  await page.keyboard.press('l');
  await pressOn(page, '[data-lasso-layer="1"]', [0.25, 0.45], [0.55, 0.65]);
  await expect(palette(page).getByRole('button', { name: 'Select and move items' })).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('toolbar', { name: 'Highlight options' })).toBeVisible();
  // A lasso over both selects them together.
  await page.keyboard.press('l');
  await pressOn(page, '[data-lasso-layer="1"]', [0.25, 0.45], [0.55, 0.9]);
  await expect(page.getByRole('toolbar', { name: '2 items selected' })).toBeVisible();
  await page.getByRole('button', { name: 'Delete 2 items' }).click();
  await expect.poll(async () => (await writes(servers, AVA)).filter((each) => each.path === DELETE)).toHaveLength(2);
});

test('a teacher’s Shorts link is placed upright in the middle of the page and selected', async ({ page, request }) => {
  await open(page, request, servers, TEACHER);
  await palette(page).getByRole('button', { name: 'Add resource' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add resource' });
  await dialog.getByRole('textbox', { name: 'Link' }).fill('https://www.youtube.com/shorts/abcdefghijk');
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  await expect(dialog).toBeHidden();
  await expect.poll(async () => (await writes(servers, TEACHER)).filter((each) => each.body.type === 'Media').length).toBe(1);
  const clip = (await writes(servers, TEACHER)).find((each) => each.body.type === 'Media')!.body.data!;
  expect(clip.url).toBe('https://www.youtube.com/shorts/abcdefghijk');
  expect([clip.rect!.width, clip.rect!.height]).toEqual([180, 320]);
  await expect(page.getByRole('toolbar', { name: 'Video options' })).toBeVisible();
});

test('a learner gets no Add resource', async ({ page, request }) => {
  await open(page, request, servers, AVA);
  await expect(palette(page).getByRole('button', { name: 'Text box (T)' })).toBeVisible();
  await expect(palette(page).getByRole('button', { name: 'Add resource' })).toHaveCount(0);
});

/** A short WebM clip made at test time, as GStreamer encodes it. */
async function webmClip(): Promise<string> {
  const { execFileSync } = await import('node:child_process');
  const { mkdtempSync } = await import('node:fs');
  const { join } = await import('node:path');
  const { tmpdir } = await import('node:os');
  const file = join(mkdtempSync(join(tmpdir(), 'lmf-clip-')), 'clip.webm');
  execFileSync('gst-launch-1.0', ['-q', 'videotestsrc', 'num-buffers=90', '!', 'video/x-raw,framerate=30/1', '!', 'vp8enc', '!', 'webmmux', '!', 'filesink', `location=${file}`]);
  return file;
}

async function chooseUpload(page: Page, file: string) {
  const dialog = page.getByRole('dialog', { name: 'Add resource' });
  await dialog.getByRole('tab', { name: 'Upload' }).click();
  await dialog.locator('input[type=file]').setInputFiles(file);
  await dialog.getByRole('checkbox').click();
  return dialog;
}

test('an upload goes to the own content in order, is placed by its address, and seeks', async ({ page, request }) => {
  const file = await webmClip();
  await open(page, request, servers, TEACHER);
  await palette(page).getByRole('button', { name: 'Add resource' }).click();
  const dialog = await chooseUpload(page, file);
  await dialog.getByRole('button', { name: 'Upload and add' }).click();
  await expect(dialog).toBeHidden({ timeout: 20_000 });
  await expect.poll(async () => (await writes(servers, TEACHER)).filter((each) => each.body.type === 'Media').length).toBe(1);
  const all = await servers.requests({ service: 'api', since });
  // Other files' pages list the own content too, so the order is read as a sequence with others between.
  const seqOf = (path: string, after: number, body?: string) => all.find((each) => each.path === path && each.seq > after && (!body || (each.body ?? '').includes(body)))?.seq ?? -1;
  const uploaded = seqOf('/api/lmf/v14/upload/book', 0);
  const registered = seqOf('/api/lmf/v14/update/book/wc', uploaded);
  const listed = seqOf('/api/lmf/v14/get/all', registered);
  const placed = seqOf(ADD, listed, '"Media"');
  expect([uploaded, registered, listed, placed].every((seq) => seq > 0)).toBe(true);
  expect(all.some((each) => each.path === ADD && (each.body ?? '').includes('"Media"') && each.seq < listed)).toBe(false);
  const upload = all.find((each) => each.path === '/api/lmf/v14/upload/book')!;
  expect([upload.query.mimeType, upload.query.fileExtension, upload.query.lqsResourceType]).toEqual(['video/webm', 'webm', 'Bookbytes']);
  const made = JSON.parse(all.find((each) => each.path === '/api/lmf/v14/update/book/wc')!.body || '{}') as { cloudIds?: unknown; type?: string };
  expect([made.cloudIds, made.type]).toEqual([[], 'EBook']);
  const clip = (await writes(servers, TEACHER)).find((each) => each.body.type === 'Media')!.body.data!;
  expect(clip.url).toMatch(/\/uploads\/[^/]+\/clip\.webm$/);

  // The placed clip plays from the uploads and seeks by byte range.
  const video = page.locator('[data-pagenumber="1"] video').first();
  await expect(video).toBeAttached({ timeout: 20_000 });
  const reached = await video.evaluate(
    (element: HTMLVideoElement) =>
      new Promise<number>((resolve, reject) => {
        const seek = () => {
          element.addEventListener('seeked', () => resolve(element.currentTime), { once: true });
          element.currentTime = 2;
        };
        element.addEventListener('error', () => reject(new Error(`media error ${element.error?.code}`)), { once: true });
        if (element.readyState >= 1) seek();
        else element.addEventListener('loadedmetadata', seek, { once: true });
      }),
  );
  expect(reached).toBeGreaterThan(1.5);
});

test('a cancel during a slow upload adds nothing and says nothing; a link that is not found after it is said', async ({ page, request }) => {
  const file = await webmClip();
  await open(page, request, servers, TEACHER);
  await servers.script({ service: 'api', method: 'POST', path: '/api/lmf/v14/upload/book', delayMs: 5_000, times: 1 });
  await palette(page).getByRole('button', { name: 'Add resource' }).click();
  let dialog = await chooseUpload(page, file);
  await dialog.getByRole('button', { name: 'Upload and add' }).click();
  await expect(dialog.getByRole('button', { name: 'Uploading…' })).toBeDisabled();
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await expect(dialog).toBeHidden();
  await page.waitForTimeout(5_500);
  const after = await servers.requests({ service: 'api', since });
  expect(after.filter((each) => each.path === '/api/lmf/v14/update/book/wc')).toHaveLength(0);
  expect((await writes(servers, TEACHER)).filter((each) => each.body.type === 'Media')).toHaveLength(0);
  await expect(page.getByRole('alert')).toHaveCount(0);

  await servers.script({ service: 'api', method: 'POST', path: '/api/lmf/v14/get/all', status: 200, body: { result: { books: [] }, error: null }, times: 1 });
  await palette(page).getByRole('button', { name: 'Add resource' }).click();
  dialog = await chooseUpload(page, file);
  await dialog.getByRole('button', { name: 'Upload and add' }).click();
  await expect(dialog.getByText('It uploaded, but its link could not be found. Look for it in My content.')).toBeVisible();
  expect((await writes(servers, TEACHER)).filter((each) => each.body.type === 'Media')).toHaveLength(0);
});

test('grouping and ungrouping are single steps; a student’s share with the cloud waits for review', async ({ page, request }) => {
  await open(page, request, servers, AVA);
  await page.keyboard.press('p');
  for (const [from, to] of [
    [
      [0.6, 0.5],
      [0.8, 0.5],
    ],
    [
      [0.6, 0.7],
      [0.8, 0.7],
    ],
  ] as const) {
    await pressOn(page, '[data-pen-layer="1"]', from as [number, number], to as [number, number]);
  }
  await expect.poll(async () => new Set((await writes(servers, AVA)).filter((each) => each.body.type === 'Path').map((each) => each.body.id)).size).toBe(2);
  await expect(palette(page).getByText('Saved', { exact: true })).toBeVisible();
  const before = (await writes(servers, AVA)).length;
  const later = async () => (await writes(servers, AVA)).slice(before);

  await page.keyboard.press('l');
  await pressOn(page, '[data-lasso-layer="1"]', [0.55, 0.45], [0.85, 0.75]);
  await page.getByRole('toolbar', { name: '2 items selected' }).getByRole('button', { name: 'Group' }).click();
  await expect.poll(async () => (await later()).map((each) => each.method).sort()).toEqual(['DELETE', 'PUT']);
  const kept = (await later()).find((each) => each.method === 'PUT')!.body;
  expect(kept.data!.rect!.height).toBeGreaterThan(50);
  const bar = page.getByRole('toolbar', { name: 'Drawing options' });
  await expect(bar).toBeVisible();

  // A student's drawing shared with the cloud is marked for review.
  await bar.getByRole('button', { name: /Who can see this drawing/ }).click();
  await page.getByRole('menuitemradio', { name: /Cloud/ }).click();
  await expect.poll(async () => (await later()).filter((each) => each.method === 'PUT').length).toBe(2);
  const shared = (await later()).filter((each) => each.method === 'PUT')[1]!.body as { visibleInClouds?: string[]; moderation?: { status?: string } };
  expect(shared.visibleInClouds).toEqual([ENGLISH]);
  expect(shared.moderation?.status).toBe('Pending');
  await expect(page.getByText('Your teacher reviews this before the cloud sees it.')).toBeVisible();

  // Ungroup: the first keeps its id, the second is new; both end up selected together.
  await bar.getByRole('button', { name: 'Ungroup: one drawing per stroke' }).click();
  await expect(page.getByRole('toolbar', { name: '2 items selected' })).toBeVisible();
  await expect.poll(async () => (await later()).filter((each) => each.method === 'POST').length).toBe(1);
  const made = (await later()).find((each) => each.method === 'POST')!.body as { moderation?: unknown; id?: string };
  expect(made.id).not.toBe(kept.id);
  expect(made.moderation ?? null).toBeNull();

  // The split was one step: one undo takes the new part away again.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await later()).filter((each) => each.method === 'DELETE').length).toBe(2);
});

test('a clip switched to an icon in the Edit dialog takes a 40 × 40 frame about its centre', async ({ page, request }) => {
  await open(page, request, servers, TEACHER);
  await palette(page).getByRole('button', { name: 'Add resource' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add resource' });
  await dialog.getByRole('textbox', { name: 'Link' }).fill('https://www.youtube.com/watch?v=abcdefghijk');
  await dialog.getByRole('button', { name: 'Add', exact: true }).click();
  const bar = page.getByRole('toolbar', { name: 'Video options' });
  await expect(bar).toBeVisible();
  await expect.poll(async () => (await writes(servers, TEACHER)).filter((each) => each.body.type === 'Media').length).toBe(1);
  const placed = (await writes(servers, TEACHER)).find((each) => each.body.type === 'Media')!.body.data!.rect!;
  expect([placed.width, placed.height]).toEqual([320, 180]);
  await bar.getByRole('button', { name: 'Edit video' }).click();
  const edit = page.getByRole('dialog', { name: 'Edit video' });
  await edit.getByRole('radio', { name: 'As an icon' }).click();
  await edit.getByRole('button', { name: 'Save' }).click();
  await expect(edit).toBeHidden();
  await expect.poll(async () => (await writes(servers, TEACHER)).filter((each) => each.method === 'PUT').length).toBe(1);
  const icon = (await writes(servers, TEACHER)).find((each) => each.method === 'PUT')!.body.data as { variant?: string; rect: { x: number; y: number; width: number; height: number } };
  expect(icon.variant).toBe('Icon');
  expect(icon.rect).toEqual({ x: placed.x + 140, y: placed.y + 70, width: 40, height: 40 });
});
