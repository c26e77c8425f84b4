// The EPUB reader in Chromium against the content service's test books: opening at its start, at a page
// or at a CFI, pages made once and stored, page turns by tap, swipe and keys, the contents and inside
// links, themes and fonts, outside links and scripts of the book, and a book the engine cannot open.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { withShellDouble } from '../harness/session';

interface ReaderData {
  numPages: number;
  pageLabels?: Array<{ value: string; label: string }>;
  bookOptions: { epubPages?: string };
  viewState: { location?: string; pageNumberStart?: number; pageNumberEnd?: number };
}
/** The developer reader page's store, as these tests read it. */
interface ReaderWindow {
  __LMF_READER_STORE__: {
    getState(): { ReaderState: { readerData: ReaderData }; ApplicationState: { toolbarsOpen: boolean } };
    dispatch(action: unknown): unknown;
  };
}

const EPUB = 'eight-chapters.epub';

async function openBook(page: Page, content: string, file: string, query = '') {
  await page.goto(`/dev/reader?bytes=1&file=${encodeURIComponent(`${content}/fixtures/${file}`)}${query}`);
  // The developer page arrives in a chunk of its own, after the load event.
  await page.waitForFunction(() => (window as unknown as Partial<ReaderWindow>).__LMF_READER_STORE__ !== undefined);
}
const shown = (page: Page) => page.locator('[data-testid="epub-viewer"][data-state="initialised"]');
const readerData = (page: Page) => page.evaluate(() => (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState().ReaderState.readerData);
const savedView = async (page: Page) => (await readerData(page)).viewState;
const request = (page: Page, action: unknown) =>
  page.evaluate((payload) => (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateDocumentControl', payload }), action);
/** The section frame on screen. */
const section = (page: Page) => page.frameLocator('[data-testid="epub-pages"] iframe').first();

/** Waits until the saved place moves away from `from`, and answers the new view state. */
async function movedFrom(page: Page, from: string | undefined) {
  await expect.poll(async () => (await savedView(page)).location).not.toBe(from);
  return savedView(page);
}

test.describe('an EPUB in the reader', () => {
  test('opens at its start with its pages made once, stored with the book and labelled', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect(section(page).locator('h1')).toHaveText('Chapter 1');
    await expect.poll(async () => (await readerData(page)).numPages).toBeGreaterThan(20);
    const data = await readerData(page);
    const stored = JSON.parse(data.bookOptions.epubPages!) as string[];
    expect(stored).toHaveLength(data.numPages);
    expect(data.pageLabels![1]).toEqual({ value: stored[1], label: '2' });
    await expect.poll(async () => (await savedView(page)).location).toMatch(/^epubcfi\(/);
    expect(await savedView(page)).toMatchObject({ pageNumberStart: 0 });
  });

  test('turns pages by a tap at either edge, by the arrow keys and by a swipe, saving each place', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    const box = (await page.getByTestId('epub-pages').boundingBox())!;
    let view = await movedFrom(page, undefined);

    await page.mouse.click(box.x + box.width - 10, box.y + box.height / 2);
    const afterTap = await movedFrom(page, view.location);
    expect(afterTap.pageNumberStart).toBeGreaterThanOrEqual(view.pageNumberStart!);

    await section(page).locator('body').press('ArrowRight');
    view = await movedFrom(page, afterTap.location);
    await section(page).locator('body').press('ArrowLeft');
    await expect.poll(async () => (await savedView(page)).location).toBe(afterTap.location);

    await page.mouse.click(box.x + 10, box.y + box.height / 2);
    await expect.poll(async () => (await savedView(page)).pageNumberStart).toBe(0);

    // A swipe to the left turns on; one shorter than 90 px does nothing.
    const swipe = (from: number, to: number) =>
      section(page).locator('body').evaluate(
        (body, [start, end]) => {
          const touch = (x: number) => new Touch({ identifier: 1, target: body, clientX: x, clientY: 200 });
          body.dispatchEvent(new TouchEvent('touchstart', { changedTouches: [touch(start!)], bubbles: true }));
          body.dispatchEvent(new TouchEvent('touchend', { changedTouches: [touch(end!)], bubbles: true }));
        },
        [from, to],
      );
    const before = (await savedView(page)).location;
    await swipe(400, 311);
    await page.waitForTimeout(400);
    expect((await savedView(page)).location).toBe(before);
    await swipe(400, 300);
    await movedFrom(page, before);
  });

  test('lays the book out again only once its box has kept a new size, at the place shown before', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    let view = await movedFrom(page, undefined);
    for (let turn = 0; turn < 3; turn++) {
      await request(page, { type: 'next' });
      view = await movedFrom(page, view.location);
    }
    // Every layout sets the section frame's size.
    await page.evaluate(() => {
      const counter = window as unknown as { layouts: number };
      counter.layouts = 0;
      new MutationObserver(() => counter.layouts++).observe(document.querySelector('[data-testid="epub-pages"] iframe')!, { attributeFilter: ['style', 'width', 'height'] });
    });
    const layouts = () => page.evaluate(() => (window as unknown as { layouts: number }).layouts);
    const { width, height } = page.viewportSize()!;

    await page.setViewportSize({ width: width - 300, height });
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(600);
    expect(await layouts(), 'a size given up within 250 ms lays nothing out').toBe(0);

    await page.setViewportSize({ width: width - 300, height });
    await expect.poll(layouts).toBeGreaterThan(0);
    // The place is shown again and saved 300 ms later.
    await page.waitForTimeout(800);
    const after = await savedView(page);
    expect(after.pageNumberStart).toBeLessThanOrEqual(view.pageNumberStart!);
    expect(after.pageNumberEnd).toBeGreaterThanOrEqual(view.pageNumberStart!);
  });

  test('draws the book\'s highlights and selects a note by a tap on its highlight, without toggling the bars', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    // The first 40 characters of chapter 1's first paragraph (the cover is the spine's first item).
    const range = 'epubcfi(/6/4!/4/4,/1:0,/1:40)';
    await page.evaluate(
      (note) => (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'annotations/deltaAnnotations', payload: [note] }),
      { id: '65a1b2c3d4e5f60718293a4b', book: 'harness-book', color: '#00ff00', location: { range } },
    );
    const mark = page.locator('[data-testid="epub-pages"] g.lmf-epub-highlight');
    await expect(mark).toHaveCount(1);
    await expect(mark).toHaveAttribute('fill', '#00ff00');

    const state = () =>
      page.evaluate(() => {
        const { AnnotationsState, ApplicationState } = (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState() as unknown as {
          AnnotationsState: { selectedAnnotation: { id: string } | null };
          ApplicationState: { toolbarsOpen: boolean };
        };
        return { selected: AnnotationsState.selectedAnnotation?.id ?? null, barsOpen: ApplicationState.toolbarsOpen };
      });
    const before = await state();
    const box = (await mark.boundingBox())!;
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await expect.poll(state).toEqual({ selected: '65a1b2c3d4e5f60718293a4b', barsOpen: before.barsOpen });
    await page.waitForTimeout(300);
    expect((await state()).barsOpen, 'the tap that selected did not toggle the bars').toBe(before.barsOpen);
  });

  test('leaves text selection to the reader after a touch or pen press and to the engine after a mouse press', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    const body = section(page).locator('body');
    const press = (pointerType: string) =>
      body.evaluate((element, kind) => element.dispatchEvent(new PointerEvent('pointerdown', { pointerType: kind, bubbles: true })), pointerType);
    const selectable = () => body.evaluate((element) => getComputedStyle(element).userSelect);
    const menuShown = () => body.evaluate((element) => element.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));

    await press('touch');
    expect(await selectable()).toBe('none');
    expect(await menuShown(), 'no context menu while the reader selects').toBe(false);
    await press('mouse');
    expect(await selectable()).not.toBe('none');
    expect(await menuShown()).toBe(true);
    await press('pen');
    expect(await selectable()).toBe('none');
  });

  test('a tap in the middle toggles the bars instead', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    const box = (await page.getByTestId('epub-pages').boundingBox())!;
    const open = () => page.evaluate(() => (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState().ApplicationState.toolbarsOpen);
    const before = await open();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await expect.poll(open).toBe(!before);
  });

  test('opens at page 12 of a link, at a CFI, and at the saved place without a link', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB, '&p=12');
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    // The screen shown holds the start of page 12 (index 11), and more than one page fits on it.
    await expect.poll(async () => (await savedView(page)).location).toMatch(/^epubcfi/);
    const { location, pageNumberStart, pageNumberEnd } = await savedView(page);
    expect(pageNumberStart).toBeLessThanOrEqual(11);
    expect(pageNumberEnd).toBeGreaterThanOrEqual(11);
    expect(pageNumberStart).toBeGreaterThan(5);

    await openBook(page, servers.url('content'), EPUB, `&saved=${encodeURIComponent(location!)}`);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect.poll(async () => (await savedView(page)).pageNumberStart).toBe(pageNumberStart);

    await openBook(page, servers.url('content'), EPUB, `&p=${encodeURIComponent(location!)}&saved=nothing-useful`);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect.poll(async () => (await savedView(page)).pageNumberStart).toBe(pageNumberStart);
  });

  test('labels bookmarks with their pages: inside page 12 as 12, at its very start as 11, an older one of digits by the page after its index', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    // On a book's first opening its pages are made once it shows.
    await expect.poll(async () => (await readerData(page)).bookOptions.epubPages).toBeTruthy();
    const starts = JSON.parse((await readerData(page)).bookOptions.epubPages!) as string[];
    // A page's start is a range CFI (parent, start, end); it starts at its start.
    const [, parent, start] = /^epubcfi\((.*?),(.*?),/.exec(starts[11]!)!;
    const page12 = `epubcfi(${parent}${start})`;
    // One character on from where page 12 starts, still well inside it.
    const inside12 = page12.replace(/:(\d+)\)$/, (_, offset: string) => `:${Number(offset) + 1})`);
    expect(inside12).not.toBe(page12);
    const bookmark = (id: string, location: string) => ({ id, bookId: 'harness-book', location, deleted: false, version: '2' });
    await page.evaluate(
      (bookmarks) => (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'bookmarks/deltaBookmarks', payload: bookmarks }),
      [bookmark('65a1b2c3d4e5f60718293a01', page12), bookmark('65a1b2c3d4e5f60718293a02', inside12), bookmark('65a1b2c3d4e5f60718293a03', '7')],
    );
    const labels = () =>
      page.evaluate(() => ((window as unknown as ReaderWindow).__LMF_READER_STORE__.getState() as unknown as { BookmarksState: { bookmarkPageLabels: Record<string, string> } }).BookmarksState.bookmarkPageLabels);
    // "7" is the index, from 0, of the page an older bookmark was made on: page 8.
    await expect.poll(labels).toEqual({ '65a1b2c3d4e5f60718293a01': '11', '65a1b2c3d4e5f60718293a02': '12', '65a1b2c3d4e5f60718293a03': '8' });
  });

  test('uses the stored pages of a book instead of making them again, unless they cannot be read', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    // Making the pages reads the whole book, which takes a while on a busy machine.
    await expect.poll(async () => (await readerData(page)).bookOptions.epubPages, { timeout: 20_000 }).toBeTruthy();
    const stored = (await readerData(page)).bookOptions.epubPages!;
    const few = JSON.stringify((JSON.parse(stored) as string[]).slice(0, 5));
    await openBook(page, servers.url('content'), EPUB, `&epubPages=${encodeURIComponent(few)}`);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect.poll(async () => (await readerData(page)).numPages).toBe(5);
    expect((await readerData(page)).bookOptions.epubPages).toBe(few);

    // Stored pages no engine can read are made again, so the book still opens.
    await openBook(page, servers.url('content'), EPUB, `&epubPages=${encodeURIComponent('{"broken": true}')}`);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect.poll(async () => (await readerData(page)).bookOptions.epubPages).toBe(stored);
  });

  test('goes to a page or a CFI when asked, selecting again the note that was selected', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    const start = await movedFrom(page, undefined);
    const note = { id: '65a1b2c3d4e5f60718293a4c', book: 'harness-book', color: '#00ff00', location: { range: 'epubcfi(/6/4!/4/4,/1:0,/1:40)' } };
    // Every change of the selected note, in order.
    await page.evaluate((added) => {
      const reader = (window as unknown as ReaderWindow).__LMF_READER_STORE__ as ReaderWindow['__LMF_READER_STORE__'] & { subscribe(listener: () => void): void };
      const selectedId = () => (reader.getState() as unknown as { AnnotationsState: { selectedAnnotation: { id: string } | null } }).AnnotationsState.selectedAnnotation?.id ?? null;
      reader.dispatch({ type: 'annotations/deltaAnnotations', payload: [added] });
      reader.dispatch({ type: 'annotations/setSelectedAnnotation', payload: added.id });
      const seen = ((window as unknown as { selections: Array<string | null> }).selections = [selectedId()]);
      reader.subscribe(() => {
        if (seen[seen.length - 1] !== selectedId()) seen.push(selectedId());
      });
    }, note);
    const selections = () => page.evaluate(() => (window as unknown as { selections: Array<string | null> }).selections);

    await request(page, { type: 'changeLocation', payload: { location: '12' } });
    const atPage12 = await movedFrom(page, start.location);
    expect(atPage12.pageNumberStart).toBeLessThanOrEqual(11);
    expect(atPage12.pageNumberEnd).toBeGreaterThanOrEqual(11);
    await expect.poll(selections).toEqual([note.id, null, note.id]);

    await request(page, { type: 'changeLocation', payload: { location: start.location } });
    await expect.poll(async () => (await savedView(page)).location).toBe(start.location);
    await expect.poll(selections).toEqual([note.id, null, note.id, null, note.id]);
  });

  test('follows a contents entry and a link inside the book', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await request(page, { type: 'gotoToc', payload: { title: 'Chapter 2', dest: 'chapter-2.xhtml', newWindow: false } });
    await expect(section(page).locator('h1')).toHaveText('Chapter 2');
    await section(page).locator('#inside-link').click();
    await expect(section(page).locator('h1')).toHaveText('Chapter 5');
  });

  test('runs none of the book\'s script and opens its outside links outside the reader', async ({ page, servers }) => {
    const shell = await withShellDouble(page);
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await request(page, { type: 'gotoToc', payload: { title: 'Chapter 2', dest: 'chapter-2.xhtml', newWindow: false } });
    await expect(section(page).locator('#outside-link')).toBeVisible();
    await expect(section(page).locator('head > meta').first()).toHaveAttribute('http-equiv', 'Content-Security-Policy');
    await section(page).locator('#handler').click();
    expect(await section(page).locator('html').getAttribute('data-book-script')).toBeNull();
    expect(await section(page).locator('html').getAttribute('data-book-handler')).toBeNull();

    await section(page).locator('#outside-link').click();
    expect(await shell.nextOpened()).toBe('https://example.org/outside');
    await section(page).locator('#svg-outside-link').click();
    expect(await shell.nextOpened()).toBe('https://example.org/picture');
    await expect(section(page).locator('h1')).toHaveText('Chapter 2');
    expect(page.url()).toContain('/dev/reader');
  });

  test('shows the theme and the fonts of the view state', async ({ page, servers }) => {
    await openBook(page, servers.url('content'), EPUB);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await page.evaluate(() =>
      (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateLocalViewState', payload: { epubMode: 'night', epubFont: 'Open Dyslexic', epubFontSize: 1.6 } }),
    );
    const body = section(page).locator('body');
    await expect(body).toHaveCSS('background-color', 'rgb(18, 38, 63)');
    await expect(body).toHaveCSS('color', 'rgb(249, 251, 253)');
    await expect(body).toHaveCSS('font-family', /Open Dyslexic/);
    await expect(section(page).locator('p').first()).toHaveCSS('font-size', '25.6px');
    await expect.poll(() => body.evaluate(() => document.fonts.check('16px "Open Dyslexic"'))).toBe(true);
  });

  test('shows a theme chosen while the book was still opening', async ({ page, servers }) => {
    // The book opens in a reading font whose file is held back: it shows only once its first section has
    // the font, so it is still opening until the file is let through.
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route(/opendyslexic-latin-400-normal-[^/]*\.woff2$/, async (route) => {
      await held;
      await route.continue();
    });
    await openBook(page, servers.url('content'), EPUB, '&epubFont=Open%20Dyslexic');
    await page.locator('[data-testid="epub-pages"] iframe').waitFor({ state: 'attached', timeout: 20_000 });
    await expect(page.locator('[data-testid="epub-viewer"]')).toHaveAttribute('data-state', 'started');
    await page.evaluate(() =>
      (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateLocalViewState', payload: { epubMode: 'night' } }),
    );
    release();
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect(section(page).locator('body')).toHaveCSS('background-color', 'rgb(18, 38, 63)');
  });

  // A broken archive fails as it opens; an archive whose chapters are missing opens, and only its first
  // section then fails to show.
  for (const file of ['corrupt.epub', 'chapterless.epub']) {
    test(`shows the error screen for a book the engine cannot open: ${file}`, async ({ page, servers }) => {
      await openBook(page, servers.url('content'), file);
      await expect(page.getByText('Could not open the document')).toBeVisible({ timeout: 20_000 });
      await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
    });
  }
});
