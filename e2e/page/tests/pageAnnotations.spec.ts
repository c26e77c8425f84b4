// Enhanced items in the store drawn on their PDF page by the reader, at two zooms: every kind shown in
// place over the text layer, display-only, and a malformed record leaving the others drawn.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';

const BOOK = 'b-annotated';
const USER = 'u-reader';

function item(id: string, type: string, rect: { x: number; y: number; width: number; height: number }, data: Record<string, unknown>) {
  return {
    id, type, book: BOOK, author: USER, bookType: 'PDF', color: '#000000', version: '3', selectedText: '', deleted: false,
    created: '2026-01-01T00:00:00Z', updated: '2026-01-01T00:00:00Z', visibleInClouds: [], visibleToUsers: [], tags: [],
    location: { pageNumber: 1 }, data: { rect, description: '', scaleWithPage: true, ...data },
  };
}

const ITEMS = [
  item('p-area', 'Rectangle', { x: 72, y: 72, width: 144, height: 36 }, { fill: '#facc1559', stroke: '#00000000', strokeWidth: 0, belowContent: true }),
  item('p-ellipse', 'Circle', { x: 250, y: 72, width: 80, height: 50 }, { fill: '#4ade8059', stroke: '#16a34a', strokeWidth: 2, belowContent: true }),
  item('p-text', 'OverlayText', { x: 72, y: 140, width: 200, height: 30 }, { text: '<p>On the page</p>', fill: '#000000', fontSize: 16, fontFamily: 'Arial', fontWeight: 400, lineHeight: 1, textAlign: 'left', wordBreak: 'normal', overflowWrap: 'normal', belowContent: true }),
  item('p-pen', 'Path', { x: 300, y: 140, width: 60, height: 60 }, { stroke: '#1d4ed8', strokeWidth: 4, paths: [{ points: [{ x: 2, y: 2 }, { x: 58, y: 58 }] }], belowContent: true }),
  item('p-note', 'HTML', { x: 72, y: 220, width: 200, height: 80 }, { html: '<p>A rich note</p>', variant: 'Embedded' }),
  item('p-image', 'Image', { x: 300, y: 220, width: 100, height: 100 }, { url: 'data:image/gif;base64,R0lGODlhAQABAAAAACw=' }),
  item('p-clip', 'Media', { x: 72, y: 340, width: 160, height: 90 }, { url: 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', variant: 'Embedded' }),
  { ...item('p-broken', 'Rectangle', { x: 0, y: 0, width: 1, height: 1 }, {}), data: { fill: 'red' } },
];

async function openWithItems(page: Page, content: string, scale: number) {
  await page.goto(`/dev/reader?file=${encodeURIComponent(`${content}/fixtures/reader-sample.pdf`)}&bookId=${BOOK}&modules=&user=${USER}&scale=${scale}`);
  await expect(page.locator('[data-pagenumber="1"] [data-drawn="true"]')).toBeVisible();
  await page.evaluate((items) => window.__LMF_READER_STORE__!.dispatch({ type: 'annotations/deltaAnnotations', payload: items }), ITEMS);
}

const frame = (page: Page, id: string) => page.locator(`[data-annotation-id="${id}"]`);

async function placed(page: Page) {
  for (const id of ['p-area', 'p-ellipse', 'p-text', 'p-pen', 'p-note', 'p-image', 'p-clip']) await expect(frame(page, id)).toBeVisible();
  const stage = (await page.getByTestId('annotation-stage').first().boundingBox())!;
  const area = (await frame(page, 'p-area').boundingBox())!;
  return { stage, area, left: (area.x - stage.x) / stage.width, top: (area.y - stage.y) / stage.height, share: area.width / stage.width };
}

test('draws every kind of item on its page at two zooms, in place, and skips the malformed one', async ({ page, servers }) => {
  await openWithItems(page, servers.url('content'), 1);
  const one = await placed(page);
  await expect(frame(page, 'p-broken')).toHaveCount(0);
  await expect(frame(page, 'p-text')).toContainText('On the page');
  await expect(frame(page, 'p-note')).toContainText('A rich note');
  await expect(page.getByTestId('annotation-stage').first()).toHaveCSS('pointer-events', 'none');
  // 144 units wide and 72 from the corner, whatever the page's own size.
  expect(one.area.width / (one.left * one.stage.width)).toBeCloseTo(2, 1);

  await openWithItems(page, servers.url('content'), 2);
  const two = await placed(page);
  expect(two.stage.width).toBeGreaterThan(1.5 * one.stage.width);
  expect(two.area.width / one.area.width).toBeCloseTo(two.stage.width / one.stage.width, 2);
  expect(two.left).toBeCloseTo(one.left, 2);
  expect(two.top).toBeCloseTo(one.top, 2);
  expect(two.share).toBeCloseTo(one.share, 2);
});
