// Places in an EPUB for a reader with a saved style (a theme, a reading font and a size): an address's
// page opens at that page and reopening the saved place shows the same pages every time, in a single
// column and in a spread; a change of size or font keeps the first thing shown; an address whose place
// does not parse keeps the saved place, in an EPUB and in a PDF.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { centredPage } from '../harness/pdfGrid';

interface ViewState {
  location?: string;
  pageNumberStart?: number;
  pageNumberEnd?: number;
}
interface ReaderWindow {
  __LMF_READER_STORE__: {
    getState(): { ReaderState: { readerData: { numPages: number; bookOptions: { epubPages?: string }; viewState: ViewState } } };
    dispatch(action: unknown): unknown;
  };
}

const BOOK = 'long-chapters.epub';
/** A theme with its line height, a web font and a size: each lays a section out again once applied. */
const STYLE = '&epubMode=sepia&epubFont=Open%20Dyslexic&epubFontSize=1.6';
/** In the second chapter, far from its start. */
const PAGE = 70;

const readerData = (page: Page) => page.evaluate(() => (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState().ReaderState.readerData);
const savedView = async (page: Page) => (await readerData(page)).viewState;
const shown = (page: Page) => page.locator('[data-testid="epub-viewer"][data-state="initialised"]');

async function openBook(page: Page, content: string, query: string, file = BOOK) {
  await page.goto(`/dev/reader?bytes=1&file=${encodeURIComponent(`${content}/fixtures/${file}`)}${query}`);
  await page.waitForFunction(() => (window as unknown as Partial<ReaderWindow>).__LMF_READER_STORE__ !== undefined);
}

/** The place saved once the book shows and its pages are known. */
async function placeSaved(page: Page): Promise<Required<ViewState>> {
  await expect(shown(page)).toBeVisible({ timeout: 20_000 });
  await expect.poll(async () => (await readerData(page)).numPages, { timeout: 20_000 }).toBeGreaterThan(100);
  await expect.poll(async () => (await savedView(page)).location).toMatch(/^epubcfi\(/);
  // The save follows the last report by 300 ms; a report from a layout still settling would come later.
  await page.waitForTimeout(600);
  return (await savedView(page)) as Required<ViewState>;
}

/** The stored pages of the book, made once at its first opening. */
async function storedPages(page: Page, content: string): Promise<string> {
  await openBook(page, content, '');
  await expect.poll(async () => (await readerData(page)).bookOptions.epubPages, { timeout: 20_000 }).toBeTruthy();
  return (await readerData(page)).bookOptions.epubPages!;
}

for (const size of [
  { name: 'a single column', width: 700, height: 800 },
  { name: 'a spread', width: 1280, height: 800 },
]) {
  test.describe(`an EPUB with a saved style, shown as ${size.name}`, () => {
    test.use({ viewport: { width: size.width, height: size.height } });

    test(`opens page ${PAGE} of an address at that page and reopens the saved place at the same pages`, async ({ page, servers }) => {
      const pages = encodeURIComponent(await storedPages(page, servers.url('content')));
      for (const stored of ['', `&epubPages=${pages}`]) {
        await openBook(page, servers.url('content'), `&p=${PAGE}${STYLE}${stored}`);
        const opened = await placeSaved(page);
        expect(opened.pageNumberStart, 'the first page shown is not before the one asked for').toBeLessThanOrEqual(PAGE - 1);
        expect(opened.pageNumberEnd, 'the page asked for is shown').toBeGreaterThanOrEqual(PAGE - 1);

        // The first reopening makes the pages while the book shows; its place waits for their numbers.
        let place = opened;
        for (const [reopening, reopenedPages] of ['', `&epubPages=${pages}`, `&epubPages=${pages}`].entries()) {
          await openBook(page, servers.url('content'), `&saved=${encodeURIComponent(place.location)}${STYLE}${reopenedPages}`);
          const again = await placeSaved(page);
          expect(again, `reopening ${reopening + 1} shows the same pages`).toEqual(place);
          place = again;
        }
      }
    });

    test('keeps the first thing shown through a change of window size and of font size', async ({ page, servers }) => {
      const pages = encodeURIComponent(await storedPages(page, servers.url('content')));
      await openBook(page, servers.url('content'), `&p=${PAGE}${STYLE}&epubPages=${pages}`);
      let before = await placeSaved(page);

      // The first thing shown before each change still shows after it.
      const keptThrough = async (change: () => Promise<unknown>) => {
        await change();
        await expect.poll(async () => (await savedView(page)).location, { timeout: 10_000 }).not.toBe(before.location);
        await page.waitForTimeout(600);
        const after = await savedView(page);
        expect(after.pageNumberStart).toBeLessThanOrEqual(before.pageNumberStart);
        expect(after.pageNumberEnd).toBeGreaterThanOrEqual(before.pageNumberStart);
        before = after as Required<ViewState>;
      };
      await keptThrough(() => page.setViewportSize({ width: size.width - 150, height: size.height - 100 }));
      await keptThrough(() => page.setViewportSize({ width: size.width, height: size.height }));
      await keptThrough(() =>
        page.evaluate(() =>
          (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateLocalViewState', payload: { epubFontSize: 1 } }),
        ),
      );
      await keptThrough(() =>
        page.evaluate(() =>
          (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateLocalViewState', payload: { epubFontSize: 2.5, epubFont: 'Quicksand' } }),
        ),
      );
    });
  });
}

test.describe('an address whose place does not parse', () => {
  for (const p of ['xyz', '']) {
    test(`keeps the saved place of an EPUB with p=${JSON.stringify(p)}`, async ({ page, servers }) => {
      const pages = encodeURIComponent(await storedPages(page, servers.url('content')));
      await openBook(page, servers.url('content'), `&p=${PAGE}${STYLE}&epubPages=${pages}`);
      const saved = await placeSaved(page);
      await openBook(page, servers.url('content'), `&p=${p}&saved=${encodeURIComponent(saved.location)}${STYLE}&epubPages=${pages}`);
      expect(await placeSaved(page)).toEqual(saved);
    });
  }

  test('opens a PDF at the page of its leading digits, and at the saved page for a p that is no page', async ({ page, servers }) => {
    const pdf = `/dev/reader?file=${encodeURIComponent(`${servers.url('content')}/fixtures/thousand-pages.pdf`)}`;
    for (const [query, opened] of [
      ['&p=12abc', 12],
      ['&p=12abc&saved=40', 12],
      ['&p=xyz&saved=40', 40],
      ['&p=&saved=40', 40],
    ] as const) {
      await page.goto(`${pdf}${query}`);
      await expect(page.locator(`[data-pagenumber="${opened}"] .textLayer`)).toContainText(`Page ${opened}`, { timeout: 20_000 });
      await expect.poll(() => centredPage(page), { message: query }).toBe(opened);
      await expect.poll(async () => (await savedView(page)).location).toBe(String(opened));
    }
  });
});
