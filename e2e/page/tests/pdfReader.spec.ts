// The PDF reader in Chromium against the content service's test books: opening at a place, the page
// strip with its text and link layers, page turns, the outline and links, zoom that keeps the place, and
// books the engine cannot open.
import type { Page } from '@playwright/test';
import { CJK_LINE, JPX_PICTURE, JPX_PLACE } from '@lumenleaf/servers';
import { expect, test } from '../harness/fixtures';
import { centredPage, colorsOnPage } from '../harness/pdfGrid';

const OUTSIDE_LINK = 'https://example.org/lumenleaf-outside-link';

interface ReaderData {
  numPages: number;
  pageLabels?: Array<{ value: string; label: string }>;
  viewState: { location?: string; scale?: number; pageNumberStart?: number; pageNumberEnd?: number };
}
declare global {
  interface Window {
    /** The developer reader page's store. */
    __LMF_READER_STORE__?: { getState(): { ReaderState: { readerData: ReaderData } }; dispatch(action: unknown): unknown };
  }
}

async function openBook(page: Page, content: string, file: string, query = '') {
  await page.goto(`/dev/reader?file=${encodeURIComponent(`${content}/fixtures/${file}`)}${query}`);
}

const savedView = (page: Page) => page.evaluate(() => window.__LMF_READER_STORE__!.getState().ReaderState.readerData.viewState);
const readerData = (page: Page) => page.evaluate(() => window.__LMF_READER_STORE__!.getState().ReaderState.readerData);
const request = (page: Page, action: unknown) =>
  page.evaluate((payload) => window.__LMF_READER_STORE__!.dispatch({ type: 'reader/updateDocumentControl', payload }), action);

const pageCell = (page: Page, n: number) => page.locator(`[data-pagenumber="${n}"]`);

/** The line of a page's text nearest the middle of the view, and its centre, once the page is drawn. */
async function lineNearTheMiddle(page: Page, n: number) {
  const lines = pageCell(page, n).locator('.textLayer span');
  await expect(lines.first()).toBeVisible();
  const nearest = await lines.evaluateAll((spans) => {
    const distance = (span: Element) => {
      const box = span.getBoundingClientRect();
      return Math.hypot(box.x + box.width / 2 - window.innerWidth / 2, box.y + box.height / 2 - window.innerHeight / 2);
    };
    return spans.reduce((best, span, index) => (distance(span) < distance(spans[best]!) ? index : best), 0);
  });
  const line = lines.nth(nearest);
  const box = (await line.boundingBox())!;
  return { line, point: { x: box.x + box.width / 2, y: box.y + box.height / 2 } };
}

/**
 * After a zoom about a point on page 5: the zoom saved, the page that much larger than `fitted`, the line
 * under the point still there (within a few pixels) and the place kept.
 */
async function expectZoomedAbout(page: Page, zoom: number, fitted: { width: number }, line: ReturnType<Page['locator']>, point: { x: number; y: number }) {
  await expect.poll(async () => (await savedView(page)).scale).toBeCloseTo(zoom);
  await expect.poll(async () => (await pageCell(page, 5).boundingBox())!.width).toBeCloseTo(fitted.width * (await zoomedSize(page, zoom)), 0);
  await expect(line).toBeVisible();
  const box = (await line.boundingBox())!;
  expect(Math.abs(box.x + box.width / 2 - point.x)).toBeLessThan(8);
  expect(Math.abs(box.y + box.height / 2 - point.y)).toBeLessThan(8);
  expect((await savedView(page)).location).toBe('5');
}

/**
 * How much larger a page is at a zoom than fitted: the zoom, less what the wider gutter (16 px per zoom
 * step) takes from the fitted height of the view (the room between the reader's bars).
 */
const zoomedSize = async (page: Page, zoom: number) => {
  const height = (await page.getByTestId('pdf-grid').boundingBox())!.height;
  return (zoom * (height - 16 * zoom)) / (height - 16);
};

test.describe('a PDF in the reader', () => {
  test('opens on its first page with the page drawn and its text and links laid over it', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf');
    await expect(pageCell(page, 1).locator('.canvasWrapper canvas')).toBeVisible();
    await expect(pageCell(page, 1).locator('.textLayer')).toContainText('Page 1 (i)');
    await expect(pageCell(page, 2).locator('.annotationLayer a')).toHaveCount(2);
    expect(await centredPage(page)).toBe(1);
    await expect.poll(async () => (await readerData(page)).numPages).toBe(12);
    const { pageLabels } = await readerData(page);
    expect(pageLabels?.slice(2, 5)).toEqual([
      { value: '3', label: 'iii' },
      { value: '4', label: '1' },
      { value: '5', label: '2' },
    ]);
  });

  test('draws a JPEG 2000 picture, and Japanese text set through a predefined CMap into the text layer', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'jpx-picture.pdf');
    // A4 in points; the picture's place is given from the page's bottom-left corner.
    const at = (x: number, y: number) => ({ x: (JPX_PLACE.x + x * JPX_PLACE.size) / 595, y: 1 - (JPX_PLACE.y + y * JPX_PLACE.size) / 842 });
    const [field, square] = await colorsOnPage(page, 1, [at(0.1, 0.9), at(0.5, 0.5)]);
    const near = (color: number[], wanted: readonly number[]) => color.every((value, i) => Math.abs(value - wanted[i]!) < 40);
    expect(near(field!, JPX_PICTURE.field), `the picture's field is drawn: ${field}`).toBe(true);
    expect(near(square!, JPX_PICTURE.square), `the square in its middle is drawn: ${square}`).toBe(true);

    await openBook(page, servers.url('content'), 'cjk-text.pdf');
    await expect(pageCell(page, 1).locator('.textLayer')).toContainText(CJK_LINE);
  });

  test('opens from the file\'s bytes as from its address', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&bytes=1&saved=4');
    await expect(pageCell(page, 4).locator('.textLayer')).toContainText('Page 4 (1)');
    expect(await centredPage(page)).toBe(4);
  });

  test('turns pages with Ctrl and the arrows and saves the place it reached', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf');
    await expect(pageCell(page, 1).locator('.textLayer')).toContainText('Page 1');
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('Control+ArrowRight');
    await expect.poll(() => centredPage(page)).toBe(3);
    await expect.poll(async () => (await savedView(page)).location).toBe('3');
    await page.keyboard.press('Control+ArrowLeft');
    await expect.poll(async () => (await savedView(page)).location).toBe('2');
    expect(await savedView(page)).toMatchObject({ pageNumberStart: 2, pageNumberEnd: 2 });
  });

  test('moves the strip along with an ordinary wheel and turns pages with the page keys, but not in a text field', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf');
    await expect(pageCell(page, 1).locator('.textLayer')).toContainText('Page 1');
    const strip = page.getByTestId('pdf-grid');
    const scrolled = () => strip.evaluate((box) => box.scrollLeft);
    const box = (await strip.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const before = await scrolled();
    await page.mouse.wheel(0, 300);
    await expect.poll(scrolled).toBeCloseTo(before + 300, 0);
    await page.mouse.wheel(0, -300);
    await expect.poll(scrolled).toBeCloseTo(before, 0);
    // Two pages on: the strip moves by two cells' extents.
    const extent = (await pageCell(page, 2).boundingBox())!.x - (await pageCell(page, 1).boundingBox())!.x;
    await page.mouse.wheel(0, extent * 2);
    await expect.poll(() => centredPage(page)).toBe(3);
    await expect.poll(async () => (await savedView(page)).location).toBe('3');

    for (const [key, shown] of [
      ['Home', 1],
      ['PageDown', 2],
      ['Space', 3],
      ['Shift+Space', 2],
      ['PageUp', 1],
      ['End', 12],
      ['Home', 1],
    ] as const) {
      await page.keyboard.press(key);
      await expect.poll(() => centredPage(page), { message: key }).toBe(shown);
    }

    // Keys typed into a field are text.
    await page.evaluate(() => document.body.appendChild(Object.assign(document.createElement('input'), { id: 'a-field' })));
    await page.locator('#a-field').focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Space');
    await page.waitForTimeout(400);
    expect(await centredPage(page)).toBe(1);
    await expect(page.locator('#a-field')).toHaveValue(' ');
  });

  test('follows an outline entry and a link inside the book to their pages', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=2');
    await expect(pageCell(page, 2).locator('.textLayer')).toContainText('Page 2');
    await request(page, { type: 'gotoToc', payload: { title: 'Chapter 3', dest: 'chapter-3' } });
    await expect.poll(() => centredPage(page)).toBe(10);
    await request(page, { type: 'changeLocation', payload: { location: 2 } });
    await expect.poll(() => centredPage(page)).toBe(2);
    await pageCell(page, 2).locator('.annotationLayer a:not([target])').click();
    await expect.poll(() => centredPage(page)).toBe(12);
    await expect.poll(async () => (await savedView(page)).location).toBe('12');
  });

  test('opens a link to an outside address in a new window, never in the reader\'s own', async ({ page, servers }) => {
    await page.context().route('https://example.org/**', (route) => route.fulfill({ body: 'outside', contentType: 'text/plain' }));
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=2');
    const outside = pageCell(page, 2).locator(`.annotationLayer a[href="${OUTSIDE_LINK}"]`);
    await expect(outside).toHaveAttribute('target', '_blank');
    await expect(outside).toHaveAttribute('rel', /noopener/);
    const [popup] = await Promise.all([page.waitForEvent('popup'), outside.click()]);
    expect(popup.url()).toBe(OUTSIDE_LINK);
    expect(page.url()).toContain('/dev/reader');
  });

  test('zooms with keys and the wheel, keeps the page, and saves the zoom once it settles', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=5');
    const heading = pageCell(page, 5).locator('.textLayer span', { hasText: 'Page 5 (2)' });
    await expect(heading).toBeVisible();
    const before = (await pageCell(page, 5).boundingBox())!;
    for (let i = 0; i < 5; i++) await page.keyboard.press('Control+Equal');
    await expect.poll(async () => (await savedView(page)).scale).toBeCloseTo(1.5);
    await expect.poll(async () => (await pageCell(page, 5).boundingBox())!.width).toBeCloseTo(before.width * (await zoomedSize(page, 1.5)), 0);
    expect(await centredPage(page)).toBe(5);

    // The point under the pointer stays where it is: a line of text near the middle of the view.
    const { line, point } = await lineNearTheMiddle(page, 5);
    await page.mouse.move(point.x, point.y);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    await expectZoomedAbout(page, 1.75, before, line, point);
  });

  test('zooms by a pinch of two fingers about their midpoint', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=5');
    await expect(pageCell(page, 5).locator('.textLayer')).toContainText('Page 5 (2)');
    const before = (await pageCell(page, 5).boundingBox())!;
    const { line, point } = await lineNearTheMiddle(page, 5);
    // Fingers 100 px apart about the line, spread to 150 px: 1.5 times the zoom.
    const touch = await page.context().newCDPSession(page);
    const fingers = (apart: number) => [
      { x: point.x - apart / 2, y: point.y, id: 0 },
      { x: point.x + apart / 2, y: point.y, id: 1 },
    ];
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(100) });
    for (const apart of [110, 120, 130, 140, 150]) await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(apart) });
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await expectZoomedAbout(page, 1.5, before, line, point);
  });

  test('stretches the old drawing at a new zoom and draws the page again 400 ms later', async ({ page, servers }) => {
    await page.clock.install();
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=5');
    await expect(pageCell(page, 5).locator('.textLayer')).toContainText('Page 5 (2)');
    const canvas = pageCell(page, 5).locator('.canvasWrapper canvas');
    const drawnWidth = () => canvas.evaluate((element) => (element as HTMLCanvasElement).width);
    const fitted = await drawnWidth();
    await page.clock.pauseAt(Date.now() + 60_000);
    await page.keyboard.press('Control+Equal');
    await page.keyboard.press('Control+Equal');
    await page.clock.runFor(300);
    await expect.poll(async () => (await savedView(page)).scale).toBeCloseTo(1.2);
    // Laid out at the new zoom at once, its drawing only stretched until 400 ms after.
    await expect.poll(async () => (await pageCell(page, 5).boundingBox())!.width).toBeGreaterThan(fitted * 1.1);
    await page.clock.runFor(399);
    expect(await drawnWidth()).toBe(fitted);
    await page.clock.runFor(1);
    await page.clock.resume();
    await expect.poll(drawnWidth).toBeGreaterThan(fitted * 1.1);
  });

  test('reopens at the saved page and zoom', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=9');
    await expect(pageCell(page, 9).locator('.textLayer')).toContainText('Page 9');
    const fitted = (await pageCell(page, 9).boundingBox())!.width;
    expect(await centredPage(page)).toBe(9);

    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=9&scale=2');
    await expect(pageCell(page, 9).locator('.textLayer')).toContainText('Page 9');
    expect((await pageCell(page, 9).boundingBox())!.width).toBeCloseTo(fitted * (await zoomedSize(page, 2)), 0);
    expect(await centredPage(page)).toBe(9);
  });

  test('shows a landscape page at its own size among portrait ones', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'reader-sample.pdf', '&saved=6');
    await expect(pageCell(page, 6).locator('.textLayer')).toContainText('Page 6');
    const wide = (await pageCell(page, 6).boundingBox())!;
    const tall = (await pageCell(page, 5).boundingBox())!;
    expect(wide.width).toBeGreaterThan(wide.height);
    expect(wide.height).toBeCloseTo(tall.width, 0);
    expect(await centredPage(page)).toBe(6);
  });

  test('opens a 1,000-page book on its saved page, rendering only the pages around it', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), 'thousand-pages.pdf', '&saved=500');
    await expect(pageCell(page, 500).locator('.textLayer')).toContainText('Page 500');
    expect(await centredPage(page)).toBe(500);
    await expect(page.locator('[data-pagenumber]')).toHaveCount(7);
    expect(await page.locator('[data-pagenumber]').evaluateAll((cells) => cells.map((c) => Number((c as HTMLElement).dataset.pagenumber)))).toEqual([
      497, 498, 499, 500, 501, 502, 503,
    ]);
    await request(page, { type: 'changeLocation', payload: { location: '1000' } });
    await expect(pageCell(page, 1000).locator('.textLayer')).toContainText('Page 1000');
    expect(await centredPage(page)).toBe(1000);
    await expect(page.locator('[data-pagenumber]')).toHaveCount(4);
  });

  for (const [file, how] of [
    ['corrupt.pdf', ''],
    ['empty.pdf', ''],
    ['corrupt.pdf', '&bytes=1'],
  ] as const) {
    test(`shows the error screen for ${file}${how ? ' handed over as bytes' : ''}`, async ({ page, servers }) => {
      await openBook(page, servers.url('content'), file, how);
      await expect(page.getByRole('alert')).toContainText('Error Loading Content');
      await expect(page.getByRole('alert')).toContainText('Could not open the document');
      await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
      await expect(page.getByRole('button', { name: 'Back to safety' })).toBeVisible();
    });
  }
});
