// The drawing tools as pupils and teachers use them on a worksheet page: text boxes typed line after line,
// area highlights, the lasso, and a teacher's clip placed from a link. Each test reads the requests the
// API received.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext, Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { startSignedIn, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

// Other files write as this student at the same time (highlights, notes): the writes read here are
// those of the kinds of item this file makes.
const AVA = 'ava.patel@riverbend.example';
const KINDS = new Set(['OverlayText', 'Rectangle', 'Circle', 'Media', 'Image']);
const TEACHER = 'tessa.morgan@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const ATLAS_ID = demoId('book:river-atlas');
const ATLAS = `/read/${ENGLISH}/${ATLAS_ID}`;
const ADD = '/api/v14/add/annotation';
const UPDATE = '/api/v14/update/annotation';
const DELETE = '/api/v14/delete/annotation';

interface Sent {
  method: string;
  path: string;
  body: { id?: string; type?: string; data?: { text?: string; fill?: string; stroke?: string; strokeWidth?: number; rect?: { x: number; y: number; width: number; height: number }; url?: string } };
}

async function open(page: Page, request: APIRequestContext, servers: ServersClient, email: string) {
  const answer = await request.put(`${servers.url('api')}/api/v14/update/app_state?currentDateMs=${Date.now()}`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(email)}` },
    data: [{ tags: { webComponent: 'Reader', realm: 'ViewState', bookId: ATLAS_ID }, state: { annotationFilter: '', epubFont: 'sans-serif', location: '1' }, date: Date.now(), version: '3' }],
  });
  expect(answer.ok()).toBe(true);
  await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, email);
  await page.goto(ATLAS);
  await expect(page.locator('[data-pagenumber="1"] [data-drawn="true"]')).toBeVisible({ timeout: 20_000 });
  await page.getByRole('button', { name: 'Draw', exact: true }).click();
  await expect(palette(page)).toBeVisible();
}

const palette = (page: Page) => page.getByRole('toolbar', { name: 'Drawing tools' });

test.describe.configure({ mode: 'serial' });
let since = 0;
test.beforeEach(async ({ servers }) => {
  since = Math.max(0, ...(await servers.requests({ service: 'api' })).map((request) => request.seq));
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

test('text boxes chain with Tab and with Enter on an empty line; an empty box saves nothing', async ({ page, request, servers }) => {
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
});

test('a filled and an outlined area highlight, a lasso over one and over both, and both deleted as one step', async ({ page, request, servers }) => {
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

test('a teacher’s Shorts link is placed upright in the middle of the page and selected', async ({ page, request, servers }) => {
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

test('a learner gets no Add resource', async ({ page, request, servers }) => {
  await open(page, request, servers, AVA);
  await expect(palette(page).getByRole('button', { name: 'Text box (T)' })).toBeVisible();
  await expect(palette(page).getByRole('button', { name: 'Add resource' })).toHaveCount(0);
});
