// Drawing on PDF pages as students and teachers do it: strokes that join into one drawing, undo and redo
// as the server sees them, the eraser, saves that fail and are tried again, a teacher moving a student's
// item, and finger, two-finger and pen input. Each test reads the requests the API received.
import { demoId } from '@lumenleaf/servers';
import type { APIRequestContext, Page } from '@playwright/test';
import { ADD, ATLAS_ID, DELETE, ENGLISH, openAtlas, UPDATE } from '../harness/drawingAtlas';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';

// A student no other test draws or writes notes as, so the request log's writes are this file's own.
const NOAH = 'noah.kim@riverbend.example';
const TEACHER = 'tessa.morgan@riverbend.example';
const SAVE_FAILED = "Your drawing isn't saved yet. It stays on the page and we'll keep trying: check your connection.";

interface Sent {
  method: string;
  path: string;
  id?: string;
  body: { id?: string; type?: string; author?: string; tags?: string[]; data?: { paths?: unknown[]; rect?: { x: number; y: number } } };
}

const open = (page: Page, request: APIRequestContext, servers: ServersClient, email = NOAH, view: Record<string, unknown> = {}) => openAtlas(page, request, servers, email, view);

const palette = (page: Page) => page.getByRole('toolbar', { name: 'Drawing tools' });

async function startDrawing(page: Page, tool: 'Pen (P)' | 'Eraser for pen ink (E)' | 'Select and move items' = 'Pen (P)') {
  await page.getByRole('button', { name: 'Draw', exact: true }).click();
  await expect(palette(page)).toBeVisible();
  if (tool !== 'Select and move items') await palette(page).getByRole('button', { name: tool }).click();
}

const penLayer = (page: Page, n = 1) => page.locator(`[data-pen-layer="${n}"]`);

/** A mouse stroke across page 1 from (x0, y0) to (x1, y1), in fractions of the page. */
async function stroke(page: Page, from: [number, number], to: [number, number]) {
  const box = (await penLayer(page).boundingBox())!;
  await page.mouse.move(box.x + box.width * from[0], box.y + box.height * from[1]);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * to[0], box.y + box.height * to[1], { steps: 12 });
  await page.mouse.up();
}

// Servers of its own: the scripted failures of saves would reach other files' notes. One user draws
// through the whole file, one test at a time.
test.describe.configure({ mode: 'serial' });
const own = serversOfTheirOwn();
const servers = own.control;
let since = 0;
test.beforeEach(async () => {
  since = await servers.lastSeq('api');
});

/**
 * The annotation writes the API received since the test began, in order: the creates by `author` and
 * every later write of what they made (other tests write at the same time).
 */
async function writes(servers: ServersClient, author = demoId(`user:${NOAH}`), known: string[] = []): Promise<Sent[]> {
  const all = await servers.requests({ service: 'api', since });
  const ids = new Set(known);
  const sent: Sent[] = [];
  for (const request of all) {
    if (![ADD, UPDATE, DELETE].includes(request.path)) continue;
    const body = JSON.parse(request.body || '{}') as Sent['body'] & { authorID?: string };
    const id = typeof request.query.id === 'string' ? request.query.id : undefined;
    if (request.path === ADD && body.authorID === author && body.id) ids.add(body.id);
    if (!ids.has(id ?? body.id ?? '')) continue;
    sent.push({ method: request.method, path: request.path, id, body });
  }
  return sent;
}
const kinds = async (servers: ServersClient) => (await writes(servers)).map((sent) => sent.method);

test.describe('drawing', () => {

  test('two strokes 0.5 s apart make one drawing; undo saves it back, undo again deletes it, redo creates it under a new id', async ({ page, request }) => {
    await open(page, request, servers);
    await startDrawing(page);
    await stroke(page, [0.2, 0.2], [0.4, 0.22]);
    await page.waitForTimeout(500);
    await stroke(page, [0.2, 0.25], [0.4, 0.27]);
    await expect(palette(page).getByText('Saved', { exact: true })).toBeVisible();
    // One drawing of two strokes, whether the second stroke went with its create or just after it.
    const made = await writes(servers);
    expect(made[0]).toMatchObject({ method: 'POST', body: { type: 'Path', version: '3' } });
    const id = made[0]!.body.id;
    expect(made.every((sent) => sent.body.id === id)).toBe(true);
    expect(made.at(-1)!.body.data!.paths).toHaveLength(2);
    const n = made.length;
    const since = async () => (await writes(servers)).slice(n);

    await page.keyboard.press('Control+z');
    await expect.poll(async () => (await since()).map((sent) => [sent.method, sent.body.data?.paths?.length])).toEqual([['PUT', 1]]);
    await page.keyboard.press('Control+z');
    await expect.poll(async () => (await since()).map((sent) => sent.method)).toEqual(['PUT', 'DELETE']);
    expect((await since())[1]!.id).toBe(id);
    await page.keyboard.press('Control+Shift+z');
    await expect.poll(async () => (await since()).map((sent) => sent.method)).toEqual(['PUT', 'DELETE', 'POST']);
    const again = (await since())[2]!.body;
    expect(again.id).toMatch(/^[0-9a-f]{24}$/);
    expect(again.id).not.toBe(id);
    expect(again.data!.paths).toHaveLength(1);
  });

  test('a stroke undone at once sends nothing; one eraser drag over three drawings is one undo step', async ({ page, request }) => {
    await open(page, request, servers);
    await startDrawing(page);
    await stroke(page, [0.5, 0.5], [0.7, 0.5]);
    await page.keyboard.press('Control+z');
    // Past the quiet time with room to spare: nothing went out.
    await page.waitForTimeout(2_000);
    expect(await kinds(servers)).toEqual([]);

    for (const y of [0.3, 0.5, 0.7]) await stroke(page, [0.3, y], [0.7, y]);
    await expect.poll(() => kinds(servers)).toEqual(['POST', 'POST', 'POST']);
    await palette(page).getByRole('button', { name: 'Eraser for pen ink (E)' }).click();
    await stroke(page, [0.5, 0.25], [0.5, 0.75]);
    await expect.poll(() => kinds(servers)).toEqual(['POST', 'POST', 'POST', 'PUT', 'PUT', 'PUT']);
    expect((await writes(servers)).slice(3).map((sent) => sent.body.data!.paths!.length)).toEqual([2, 2, 2]);
    await page.keyboard.press('Control+z');
    await expect.poll(async () => (await writes(servers)).slice(6).map((sent) => sent.body.data!.paths!.length)).toEqual([1, 1, 1]);
  });

  test('failed saves show the notice once and end "Saved" after "Try again"; a refused one is sent once', async ({ page, request }) => {
    await open(page, request, servers);
    await startDrawing(page);
    await servers.script({ service: 'api', method: 'POST', path: ADD, status: 500, body: { error: 'Server down' }, times: 2 });
    await stroke(page, [0.2, 0.6], [0.5, 0.6]);
    await expect(palette(page).getByText('Not saved')).toBeVisible();
    await expect(page.getByText(SAVE_FAILED)).toHaveCount(1);
    await expect.poll(() => kinds(servers), { timeout: 10_000 }).toEqual(['POST', 'POST']);
    await palette(page).getByRole('button', { name: 'Try again' }).click();
    await expect(palette(page).getByText('Saved', { exact: true })).toBeVisible();
    expect(await kinds(servers)).toEqual(['POST', 'POST', 'POST']);

    await servers.script({ service: 'api', method: 'POST', path: ADD, status: 403, body: { error: 'Not yours' }, times: 1 });
    await page.keyboard.press('p');
    await page.keyboard.press('p');
    // Above the toasts at the bottom of the window.
    await stroke(page, [0.2, 0.12], [0.5, 0.12]);
    await expect(palette(page).getByText('Not saved')).toBeVisible();
    await page.waitForTimeout(3_000);
    expect(await kinds(servers)).toEqual(['POST', 'POST', 'POST', 'POST']);
  });

  test('a click selects a drawing, Shift+click adds another, a drag of one moves both as one undo step, and Escape ends drawing', async ({ page, request }) => {
    await open(page, request, servers);
    await startDrawing(page);
    await stroke(page, [0.15, 0.42], [0.3, 0.42]);
    await stroke(page, [0.6, 0.46], [0.8, 0.46]);
    await expect(palette(page).getByText('Saved', { exact: true })).toBeVisible();
    const made = (await writes(servers)).filter((sent) => sent.method === 'POST').map((sent) => sent.body);
    expect(made).toHaveLength(2);
    const n = (await writes(servers)).length;
    await page.keyboard.press('p');
    await expect(palette(page).getByRole('button', { name: 'Select and move items' })).toHaveAttribute('aria-pressed', 'true');
    const frame = (id: string) => page.locator(`[data-annotation-id="${id}"]`);
    const centre = async (id: string) => {
      const box = (await frame(id).boundingBox())!;
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    };
    const first = await centre(made[0]!.id!);
    await page.mouse.click(first.x, first.y);
    await expect(frame(made[0]!.id!)).toHaveAttribute('data-selected', 'true');
    const second = await centre(made[1]!.id!);
    await page.keyboard.down('Shift');
    await page.mouse.click(second.x, second.y);
    await page.keyboard.up('Shift');
    await expect(palette(page).getByText('2 selected: group or delete them from their bar.')).toBeVisible();
    await page.mouse.move(first.x, first.y);
    await page.mouse.down();
    await page.mouse.move(first.x + 60, first.y + 40, { steps: 8 });
    await page.mouse.up();
    const moves = async () => (await writes(servers)).slice(n);
    await expect.poll(async () => (await moves()).map((sent) => sent.method)).toEqual(['PUT', 'PUT']);
    const [a, b] = await moves();
    for (const [sent, before] of [[a!, made[0]!], [b!, made[1]!]] as const) expect(sent.body.data!.rect!.x).toBeGreaterThan(before.data!.rect!.x + 10);
    await page.keyboard.press('Control+z');
    await expect.poll(async () => (await moves()).length).toBe(4);
    const back = (await moves()).slice(2).map((sent) => [sent.body.id, sent.body.data!.rect!.x]);
    expect(back.sort()).toEqual(made.map((body) => [body.id, body.data!.rect!.x]).sort());
    await page.keyboard.press('Escape');
    await expect(palette(page)).toHaveCount(0);
  });

  test("a teacher's move of a student's item keeps the student as its author", async ({ page, request }) => {
    const id = Date.now().toString(16).padStart(24, 'a');
    const samId = demoId(`user:${NOAH}`);
    const made = await request.post(`${servers.url('api')}${ADD}`, {
      headers: { Authorization: `Bearer ${await servers.tokenFor(NOAH)}` },
      data: {
        id, type: 'Path', authorID: samId, bookID: ATLAS_ID, bookType: 'PDF', version: '3', text: '', textFormat: 'PLAIN', color: '#000000', selectedText: '',
        visibleInClouds: [ENGLISH], visibleToUsers: [], tags: ['sam-tag'], location: { pageNumber: 1 },
        data: { stroke: '#dc2626', strokeWidth: 8, rect: { x: 100, y: 100, width: 120, height: 60 }, paths: [{ points: [{ x: 4, y: 4 }, { x: 116, y: 56 }] }], scaleWithPage: true, belowContent: true },
      },
    });
    expect(await made.json()).toMatchObject({ result: { id } });
    since = await servers.lastSeq('api');
    await open(page, request, servers, TEACHER);
    await startDrawing(page, 'Select and move items');
    const frame = page.locator(`[data-annotation-id="${id}"]`);
    await expect(frame).toBeVisible();
    const box = (await frame.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 60, box.y + box.height / 2 + 40, { steps: 8 });
    await page.mouse.up();
    await expect.poll(async () => (await writes(servers, '', [id])).map((sent) => sent.method)).toEqual(['PUT']);
    const [moved] = await writes(servers, '', [id]);
    expect(moved!.body).toMatchObject({ id, author: samId, tags: ['sam-tag'] });
    expect(moved!.body.data!.rect!.x).toBeGreaterThan(100);
  });
});

test.describe('on a phone', () => {
  test.use({ viewport: { width: 600, height: 800 } });

  test('the palette is a row at the bottom with its tray, one tab stop, and arrows move between its buttons', async ({ page, request }) => {
    await open(page, request, servers);
    // The bars slide in on a press on the page.
    const draw = page.getByRole('button', { name: 'Draw', exact: true });
    await expect(async () => {
      if (!(await draw.isVisible())) await page.mouse.click(300, 400);
      await expect(draw).toBeVisible({ timeout: 1_000 });
    }).toPass();
    await draw.click();
    const row = palette(page);
    await expect(row).toHaveAttribute('aria-orientation', 'horizontal');
    const names = async () => row.getByRole('button').evaluateAll((buttons) => buttons.map((button) => button.getAttribute('aria-label')));
    expect(await names()).toEqual(['Pen (P)', 'Eraser for pen ink (E)', 'Text box (T)', 'Area highlight (A)', 'Pen colour, width and options', 'Undo (Ctrl+Z)', 'Redo (Ctrl+Shift+Z)', 'Done drawing (Esc)']);
    const box = (await row.boundingBox())!;
    expect(800 - (box.y + box.height)).toBeGreaterThanOrEqual(12);
    expect(800 - (box.y + box.height)).toBeLessThan(40);
    // Focus lands on the first button; the others are out of the tab order.
    await expect(row.getByRole('button', { name: 'Pen (P)' })).toBeFocused();
    expect(await row.getByRole('button').evaluateAll((buttons) => buttons.map((button) => (button as HTMLElement).tabIndex))).toEqual([0, -1, -1, -1, -1, -1, -1, -1]);
    await page.keyboard.press('ArrowRight');
    await expect(row.getByRole('button', { name: 'Eraser for pen ink (E)' })).toBeFocused();
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await expect(row.getByRole('button', { name: 'Done drawing (Esc)' })).toBeFocused();
    await page.keyboard.press('Home');
    await expect(row.getByRole('button', { name: 'Pen (P)' })).toBeFocused();
    // With the pen out, the tray holds its colours and widths.
    await row.getByRole('button', { name: 'Pen (P)' }).click();
    await row.getByRole('button', { name: 'Pen colour, width and options' }).click();
    await expect(row.getByRole('button', { name: 'Thick line' })).toBeVisible();
    await expect(row.getByRole('button', { name: 'Select and move items' })).toBeVisible();
    await expect(row.getByRole('button', { name: 'Select several (L)' })).toBeVisible();
    await row.getByRole('button', { name: 'Red pen' }).click();
    await expect(row.getByRole('button', { name: 'Pen (P)' })).toHaveAttribute('aria-pressed', 'true');
    await expect(row.getByRole('button', { name: 'Red pen' })).toHaveAttribute('aria-pressed', 'true');
    await row.getByRole('button', { name: 'Done drawing (Esc)' }).click();
    await expect(row).toHaveCount(0);
  });
});

test.describe('touch and pen', () => {
  test.use({ hasTouch: true });

  test('one finger draws, two fingers scroll, and after a pen a finger only scrolls', async ({ page, request }) => {
    // Zoomed in, so the page has room to scroll.
    await open(page, request, servers, NOAH, { scale: 2.5 });
    await startDrawing(page);
    const cdp = await page.context().newCDPSession(page);
    // Fractions of the part of the page in the window: zoomed in, most of it lies below.
    const page1 = (await penLayer(page).boundingBox())!;
    const viewport = page.viewportSize()!;
    const box = { x: page1.x, y: Math.max(page1.y, 0), width: Math.min(page1.width, viewport.width - page1.x), height: Math.min(page1.y + page1.height, viewport.height - 60) - Math.max(page1.y, 0) };
    const at = (fx: number, fy: number, id = 0) => ({ x: box.x + box.width * fx, y: box.y + box.height * fy, id });
    const touch = async (type: 'touchStart' | 'touchMove' | 'touchEnd', points: ReturnType<typeof at>[]) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const scroller = penLayer(page).evaluateHandle((layer) => {
      for (let node = layer.parentElement; node; node = node.parentElement) if (['auto', 'scroll'].includes(getComputedStyle(node).overflowY)) return node;
      return document.scrollingElement!;
    });
    const scrollTop = async () => (await scroller).evaluate((node) => (node as HTMLElement).scrollTop);

    await touch('touchStart', [at(0.2, 0.4)]);
    for (let n = 1; n <= 8; n++) await touch('touchMove', [at(0.2 + n * 0.03, 0.4)]);
    await touch('touchEnd', []);
    await expect.poll(() => kinds(servers)).toEqual(['POST']);

    const before = await scrollTop();
    await touch('touchStart', [at(0.4, 0.6, 1), at(0.5, 0.6, 2)]);
    for (let n = 1; n <= 8; n++) await touch('touchMove', [at(0.4, 0.6 - n * 0.03, 1), at(0.5, 0.6 - n * 0.03, 2)]);
    await touch('touchEnd', []);
    await expect.poll(scrollTop).toBeGreaterThan(before);

    // The pen draws; from now on a finger scrolls.
    const pen = async (type: 'mousePressed' | 'mouseMoved' | 'mouseReleased', fx: number, fy: number) =>
      cdp.send('Input.dispatchMouseEvent', { type, ...at(fx, fy), button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1, pointerType: 'pen' });
    await pen('mousePressed', 0.2, 0.3);
    for (let n = 1; n <= 6; n++) await pen('mouseMoved', 0.2 + n * 0.04, 0.3);
    await pen('mouseReleased', 0.44, 0.3);
    await expect.poll(() => kinds(servers)).toEqual(['POST', 'POST']);
    await page.waitForTimeout(400);
    const top = await scrollTop();
    await touch('touchStart', [at(0.6, 0.7, 3)]);
    for (let n = 1; n <= 8; n++) await touch('touchMove', [at(0.6, 0.7 - n * 0.05, 3)]);
    await touch('touchEnd', []);
    await expect.poll(scrollTop).toBeGreaterThan(top);
    await page.waitForTimeout(1_500);
    expect(await kinds(servers)).toEqual(['POST', 'POST']);
  });
});
