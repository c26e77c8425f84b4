// Reader view in Chromium against the content service's reader view books: opening from the reader's
// button, turning pages by the arrows and by the reader's navigation, closing onto the page shown, the
// pending, carried-on and empty pages, the settings and line focus, the reader's own text, and an
// EPUB's markup kept out of the page.
import type { Page } from '@playwright/test';
import { READER_VIEW_CARRIED_PAGE, READER_VIEW_EPUB, READER_VIEW_PAGES, READER_VIEW_PICTURE_PAGE, READER_VIEW_RUNNING_ON, READER_VIEW_WORDS } from '@lumenleaf/servers';
import { expect, test } from '../harness/fixtures';
import { centredPage } from '../harness/pdfGrid';

interface ReaderWindow {
  __LMF_READER_STORE__: {
    getState(): {
      ReaderState: { readerData: { numPages: number; viewState: { location?: string; pageNumberStart?: number } }; documentControl: unknown };
    };
    dispatch(action: unknown): unknown;
  };
}

const SETTINGS_KEY = 'lumenleaf.readerView.settings';

async function openBook(page: Page, file: string, query = '') {
  const content = process.env.LMF_URL_CONTENT!;
  await page.goto(`/dev/reader?modules=Immersive&file=${encodeURIComponent(`${content}/fixtures/${file}`)}${query}`);
  await page.waitForFunction(() => (window as unknown as Partial<ReaderWindow>).__LMF_READER_STORE__ !== undefined);
}
const savedView = (page: Page) => page.evaluate(() => (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState().ReaderState.readerData.viewState);
const request = (page: Page, action: unknown) =>
  page.evaluate((payload) => (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'reader/updateDocumentControl', payload }), action);

const readerButton = (page: Page) => page.getByRole('button', { name: 'Immersive Reader', exact: true });
const bookText = (page: Page) => page.getByTestId('reader-view-book-text');
const pageHeading = (page: Page) => page.getByTestId('reader-view-book').getByRole('heading', { level: 2 });
const shownPage = (page: Page) => page.getByTestId('reader-view').getAttribute('data-page');

async function openReaderView(page: Page) {
  // Below 1,028 pixels the reader's bars come out at a tap on the pages.
  if ((page.viewportSize()?.width ?? 0) < 1028) {
    await expect(page.getByTestId('pdf-viewer')).toBeVisible({ timeout: 20_000 });
    await page.getByTestId('pdf-viewer').click({ position: { x: 40, y: 360 } });
  }
  await expect(readerButton(page)).toBeVisible({ timeout: 20_000 });
  await readerButton(page).click();
  await expect(page.getByTestId('reader-view')).toBeVisible();
}

/** The reader view PDF opened at a page, reader view open on it with its text shown. */
async function pdfInReaderView(page: Page, at: number) {
  await openBook(page, 'reader-view.pdf', `&saved=${at}`);
  await expect(page.locator(`[data-pagenumber="${at}"] .textLayer`)).toContainText(READER_VIEW_WORDS[at - 1]!, { timeout: 20_000 });
  await openReaderView(page);
  await expect(pageHeading(page)).toHaveText(`Page ${at}`);
}

test.describe('reader view of a PDF', () => {
  test('opens from the reader at the page being read and shows a paragraph running from page 12 into 13 whole on 12, without headers or page numbers', async ({ page }) => {
    await pdfInReaderView(page, 12);
    const region = page.getByRole('region', { name: `Page 12 of ${READER_VIEW_PAGES}` });
    await expect(region).toContainText(READER_VIEW_WORDS[11]!);
    const running = region.locator('p', { hasText: READER_VIEW_RUNNING_ON.start });
    await expect(running).toContainText(READER_VIEW_RUNNING_ON.end);
    await expect(running.locator('[data-marker]')).toHaveText('Page 13');
    // The running header and the page number between dashes are left out.
    await expect(region).not.toContainText('The Lighthouse Reader');
    await expect(region).not.toContainText('– 12 –');
    await expect(readerButton(page)).toHaveAttribute('aria-pressed', 'true');

    // Page 13 starts at its own first paragraph.
    await page.keyboard.press('ArrowRight');
    await expect(pageHeading(page)).toHaveText('Page 13');
    const next = page.getByRole('region', { name: `Page 13 of ${READER_VIEW_PAGES}` });
    await expect(next.locator('p[data-block]').first()).toHaveText(/^On page thirteen a new paragraph begins/);
    await expect(next).not.toContainText(READER_VIEW_RUNNING_ON.start);
  });

  test('turns pages by the arrows, moving the reader along, and stops at the last page', async ({ page }) => {
    await pdfInReaderView(page, 14);
    await page.keyboard.press('ArrowRight');
    await expect(pageHeading(page)).toHaveText('Page 15');
    await expect.poll(async () => (await savedView(page)).location).toBe('15');
    await page.keyboard.press('ArrowRight');
    await expect(page.getByRole('status').filter({ hasText: `Page 15 of ${READER_VIEW_PAGES}` })).toBeAttached();
    expect(await shownPage(page)).toBe('15');
    // In the toolbar the arrows are the toolbar's, not the page's.
    await page.getByRole('button', { name: 'Display settings' }).focus();
    await page.keyboard.press('ArrowLeft');
    await expect(pageHeading(page)).toHaveText('Page 15');
    await bookText(page).focus();
    await page.keyboard.press('ArrowLeft');
    await expect(pageHeading(page)).toHaveText('Page 14');
    await expect(bookText(page)).toContainText(READER_VIEW_WORDS[13]!);
  });

  test("goes where the reader's navigation asks while open, ignoring the request that was there at opening", async ({ page }) => {
    await openBook(page, 'reader-view.pdf', '&saved=2');
    await expect(page.locator('[data-pagenumber="2"] .textLayer')).toContainText(READER_VIEW_WORDS[1]!, { timeout: 20_000 });
    await request(page, { type: 'next' });
    await expect.poll(() => centredPage(page)).toBe(3);
    await openReaderView(page);
    await expect(pageHeading(page)).toHaveText('Page 3');
    // What the page slider and a search result ask for, and next and previous.
    await request(page, { type: 'changeLocation', payload: { location: '7' } });
    await expect(pageHeading(page)).toHaveText('Page 7');
    await request(page, { type: 'next' });
    await expect(pageHeading(page)).toHaveText('Page 8');
    await request(page, { type: 'prev' });
    await request(page, { type: 'prev' });
    await expect(pageHeading(page)).toHaveText('Page 6');
    await request(page, { type: 'changeLocation', payload: { location: 11 } });
    await expect(pageHeading(page)).toHaveText('Page 11');
    await expect(bookText(page).getByRole('heading', { level: 3 })).toHaveText('Chapter Two: The Light');
  });

  test('closes onto the page it shows', async ({ page }) => {
    await pdfInReaderView(page, 3);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await expect(pageHeading(page)).toHaveText('Page 5');
    await page.keyboard.press('ArrowRight');
    await expect(pageHeading(page)).toHaveText('Page 6');
    await page.getByRole('button', { name: 'Close Immersive Reader' }).click();
    await expect(page.getByTestId('reader-view')).toBeHidden();
    await expect(page.locator('[data-pagenumber="6"] .textLayer')).toContainText(READER_VIEW_WORDS[5]!);
    await expect.poll(() => centredPage(page)).toBe(6);
    await expect.poll(async () => (await savedView(page)).location).toBe('6');
    await expect(readerButton(page)).toHaveAttribute('aria-pressed', 'false');
  });

  test('offers the page itself for a page without text, and the start of a paragraph carried onto a page', async ({ page }) => {
    await pdfInReaderView(page, READER_VIEW_CARRIED_PAGE);
    const carried = bookText(page);
    await expect(carried).toContainText(`This page carries on a paragraph from page ${READER_VIEW_CARRIED_PAGE - 1}.`);
    await carried.getByRole('button', { name: `Go to page ${READER_VIEW_CARRIED_PAGE - 1}` }).click();
    await expect(pageHeading(page)).toHaveText(`Page ${READER_VIEW_CARRIED_PAGE - 1}`);
    const long = bookText(page).locator('p', { hasText: READER_VIEW_WORDS[READER_VIEW_CARRIED_PAGE - 1]! });
    await expect(long.locator('[data-marker]')).toHaveText([`Page ${READER_VIEW_CARRIED_PAGE}`, `Page ${READER_VIEW_CARRIED_PAGE + 1}`]);

    await request(page, { type: 'changeLocation', payload: { location: String(READER_VIEW_PICTURE_PAGE) } });
    await expect(bookText(page)).toContainText('This page has no text to show.');
    await bookText(page).getByRole('button', { name: 'Show the page' }).click();
    await expect(page.getByTestId('reader-view')).toBeHidden();
    await expect.poll(() => centredPage(page)).toBe(READER_VIEW_PICTURE_PAGE);
  });
});

test.describe("a book's language", () => {
  test('is the PDF’s own tag, else its text’s, else the device’s as a guess', async ({ page }) => {
    await openBook(page, 'reader-view-fr.pdf');
    await openReaderView(page);
    await expect(page.getByRole('button', { name: "The book's language: French (France). Change it if it's wrong." })).toBeVisible();
    await expect(bookText(page)).toContainText('Je prépare souvent les repas');

    await openBook(page, 'reader-view.pdf');
    await openReaderView(page);
    await expect(page.getByRole('button', { name: "The book's language: English (detected). Change it if it's wrong." })).toBeVisible();
    // The reader puts it right; the name is set as text.
    await page.getByRole('button', { name: /^The book's language/ }).click();
    await page.getByRole('menuitemradio', { name: 'German' }).click();
    await expect(page.getByRole('button', { name: "The book's language: German. Change it if it's wrong." })).toBeVisible();

    await openBook(page, 'reader-view-no-text.pdf');
    await openReaderView(page);
    await expect(bookText(page)).toContainText('This page has no text to show.');
    await expect(page.getByRole('button', { name: /^The book's language: .+ \(a guess\)\. Change it if it's wrong\.$/ })).toBeVisible();
  });
});

test.describe('reader view settings', () => {
  test('reads a bad stored record field by field, steps, resets, and writes the whole record', async ({ page }) => {
    await page.addInitScript((key) => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, JSON.stringify({ textSize: 5, font: 'comic', theme: 'dark', rate: 3, voice: 'device:Anna', nouns: true, lineFocus: 'yes' }));
        sessionStorage.setItem('seeded', '1');
      }
    }, SETTINGS_KEY);
    await pdfInReaderView(page, 2);
    const column = page.getByTestId('reader-view-book');
    await expect(column).toHaveCSS('background-color', 'rgb(27, 29, 33)');
    await page.getByRole('button', { name: 'Display settings' }).click();
    const panel = page.getByRole('dialog', { name: 'Display settings' });
    await expect(panel.getByTestId('reader-view-textSize-value')).toHaveText('200%');
    await expect(panel.getByRole('button', { name: 'Larger text' })).toBeDisabled();
    await expect(panel.getByRole('radio', { name: 'Default' })).toHaveAttribute('aria-checked', 'true');
    await expect(panel.getByRole('switch')).not.toBeChecked();

    await panel.getByRole('button', { name: 'Smaller text' }).click();
    await expect(panel.getByTestId('reader-view-textSize-value')).toHaveText('188%');
    await panel.getByRole('button', { name: 'More line spacing' }).click();
    await expect(panel.getByTestId('reader-view-lineSpacing-value')).toHaveText('1.7');
    await panel.getByRole('button', { name: 'Narrower column' }).click();
    await expect(panel.getByTestId('reader-view-columnWidth-value')).toHaveText('60 letters');
    await panel.getByRole('radio', { name: 'Lexend' }).click();
    await panel.getByRole('radio', { name: 'Sepia' }).click();
    await expect(column).toHaveCSS('background-color', 'rgb(244, 236, 216)');
    await expect(page.locator('article')).toHaveCSS('font-size', '30px');
    let stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)!), SETTINGS_KEY);
    expect(stored).toMatchObject({ font: 'lexend', textSize: 1.875, lineSpacing: 1.7, columnWidth: 60, theme: 'sepia', rate: 1, voice: 'device:Anna', nouns: true, recentLanguages: [] });

    await panel.getByRole('button', { name: 'Reset to defaults' }).click();
    await expect(panel.getByTestId('reader-view-textSize-value')).toHaveText('113%');
    stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)!), SETTINGS_KEY);
    expect(stored).toMatchObject({ font: 'default', textSize: 1.125, lineSpacing: 1.6, columnWidth: 65, theme: 'light', lineFocus: false, voice: 'device:Anna', nouns: true });
    await page.reload();
    await page.waitForFunction(() => (window as unknown as Partial<ReaderWindow>).__LMF_READER_STORE__ !== undefined);
    await openReaderView(page);
    await expect(page.getByTestId('reader-view-book')).toHaveCSS('background-color', 'rgb(255, 255, 255)');
  });

  test('line focus dims all but a band, which the down arrow moves by exactly one line and a click moves to its line', async ({ page }) => {
    await pdfInReaderView(page, 2);
    await page.getByRole('button', { name: 'Display settings' }).click();
    await page.getByRole('dialog', { name: 'Display settings' }).getByRole('switch').click();
    await page.keyboard.press('Escape');
    const band = page.getByTestId('line-focus-band');
    await expect(band).toBeAttached();
    const lineHeight = await page.locator('article').evaluate((article) => parseFloat(getComputedStyle(article).fontSize) * 1.6);
    expect((await band.boundingBox())!.height).toBeGreaterThanOrEqual(lineHeight - 0.5);
    // The band's place in the text, which scrolls with it.
    const top = () => band.evaluate((node) => parseFloat((node as HTMLElement).style.top));
    const first = await top();
    await bookText(page).focus();
    await page.keyboard.press('ArrowDown');
    await expect.poll(top).toBeCloseTo(first + lineHeight, 0);
    await page.keyboard.press('ArrowUp');
    await expect.poll(top).toBeCloseTo(first, 0);
    // In a column too narrow for the page to fit, the text itself scrolls one line.
    await page.getByRole('button', { name: 'Display settings' }).click();
    const narrower = page.getByRole('dialog', { name: 'Display settings' }).getByRole('button', { name: 'Narrower column' });
    while (await narrower.isEnabled()) await narrower.click();
    await page.keyboard.press('Escape');
    await bookText(page).focus();
    const scrolled = await top();
    await page.keyboard.press('ArrowDown');
    await expect.poll(top).toBeCloseTo(scrolled + lineHeight, 0);
    expect(await bookText(page).evaluate((area) => area.scrollTop)).toBeCloseTo(lineHeight, 0);

    // A click on a line further down puts the band there.
    const area = (await bookText(page).boundingBox())!;
    const text = (await bookText(page).locator('p[data-block]').first().boundingBox())!;
    const y = area.y + area.height * 0.7;
    await page.mouse.click(text.x + 30, y);
    await expect
      .poll(async () => {
        const now = (await band.boundingBox())!;
        return Math.abs(now.y + now.height / 2 - y);
      })
      .toBeLessThan(lineHeight / 2);
  });
});


/** The reader view EPUB, its pages known, reader view open on its first page. */
async function epubInReaderView(page: Page, query = '') {
  await openBook(page, 'reader-view.epub', `&bytes=1${query}`);
  await expect(page.locator('[data-testid="epub-viewer"][data-state="initialised"]')).toBeVisible({ timeout: 20_000 });
  await expect.poll(() => page.evaluate(() => (window as unknown as ReaderWindow).__LMF_READER_STORE__.getState().ReaderState.readerData.numPages)).toBeGreaterThan(5);
  await openReaderView(page);
  await expect(pageHeading(page)).toHaveText('Page 1');
}

/** Turns on with the right arrow until the shown page holds the text; answers that page. */
async function turnUntil(page: Page, text: string, most = 20): Promise<number> {
  for (let turn = 0; turn < most; turn++) {
    if ((await bookText(page).innerText()).includes(text)) return Number(await shownPage(page));
    const before = await shownPage(page);
    await page.keyboard.press('ArrowRight');
    await expect.poll(() => shownPage(page)).not.toBe(before);
    await expect(bookText(page).getByText('Getting the page’s text…')).toHaveCount(0);
  }
  throw new Error(`No page holds "${text}"`);
}

test.describe('reader view of an EPUB', () => {
  test('shows each paragraph whole on the page it starts on, and a page inside a long paragraph as carried on', async ({ page }) => {
    await epubInReaderView(page);
    await expect(bookText(page).getByRole('heading', { level: 3 })).toHaveText('Chapter 1');
    const across = await turnUntil(page, READER_VIEW_EPUB.acrossStart);
    await expect(bookText(page).locator('p', { hasText: READER_VIEW_EPUB.acrossStart })).toContainText('and ends at the end of the page after.');
    await page.keyboard.press('ArrowRight');
    await expect(pageHeading(page)).toHaveText(`Page ${across + 1}`);
    await expect(bookText(page)).not.toContainText(READER_VIEW_EPUB.acrossStart);

    const long = await turnUntil(page, READER_VIEW_EPUB.longStart);
    await page.keyboard.press('ArrowRight');
    await expect(bookText(page)).toContainText(`This page carries on a paragraph from page ${long}.`);
    // The hidden pages follow reader view: the reader's place is on this page.
    await expect.poll(async () => (await savedView(page)).pageNumberStart).toBeGreaterThanOrEqual(long - 1);
    await bookText(page).getByRole('button', { name: `Go to page ${long}` }).click();
    await expect(pageHeading(page)).toHaveText(`Page ${long}`);

    // Closing shows the book's pages again at the page reader view showed.
    await page.getByRole('button', { name: 'Close Immersive Reader' }).click();
    await expect(page.getByTestId('reader-view')).toBeHidden();
    await expect(page.frameLocator('[data-testid="epub-pages"] iframe').first().locator('body')).toContainText('cuttlefish');
    await expect.poll(async () => (await savedView(page)).pageNumberStart).toBeLessThanOrEqual(long - 1);
  });

  test("sets a chapter's text into the page as text: its script, handler and picture never reach the page's document", async ({ page }) => {
    await epubInReaderView(page);
    await turnUntil(page, READER_VIEW_EPUB.handlerText);
    await expect(bookText(page)).toContainText(READER_VIEW_EPUB.pictureText);
    await bookText(page).getByText(READER_VIEW_EPUB.handlerText).click();
    const leaked = await page.evaluate(() => ({
      script: (window as { lmfBookScript?: string }).lmfBookScript ?? null,
      handler: (window as { lmfBookHandler?: string }).lmfBookHandler ?? null,
      picture: (window as { lmfBookImage?: string }).lmfBookImage ?? null,
      marked: document.documentElement.getAttribute('data-book-script'),
      elements: document.querySelectorAll('#book-handler, #book-picture, [onclick], [onerror], img[src*="picture.svg"]').length,
      scripts: [...document.scripts].filter((script) => !script.src).length,
    }));
    expect(leaked).toEqual({ script: null, handler: null, picture: null, marked: null, elements: 0, scripts: 0 });
  });
});

test.describe("reader view's own text", () => {
  const switchUser = (page: Page, userId: string) =>
    page.evaluate(
      (id) => (window as unknown as ReaderWindow).__LMF_READER_STORE__.dispatch({ type: 'auth/updateAuth/fulfilled', payload: { user: { userId: id, permissions: ['Immersive'] }, permissions: {} } }),
      userId,
    );

  test('cuts pasted text into paragraphs, reads it on Ctrl+Enter, and keeps each user their own text', async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('lmf-own-text', JSON.stringify({ text: 'Somebody else wrote this.' }));
        sessionStorage.setItem('seeded', '1');
      }
    });
    await pdfInReaderView(page, 1);
    await page.getByRole('button', { name: 'Use your own text' }).click();
    const own = page.getByRole('region', { name: 'Your text', exact: true });
    const editor = own.getByRole('textbox', { name: 'Your text' });
    await expect(editor).toBeFocused();
    await expect(editor).toHaveValue('');
    await expect(editor).toHaveAttribute('placeholder', /^A blank page for anything you want to read/);
    expect(await page.evaluate(() => sessionStorage.getItem('lmf-own-text'))).toBeNull();

    await page.evaluate(() => navigator.clipboard.writeText('The first paragraph\nruns over a line break.\n\n   \nThe second paragraph stands apart.'));
    await page.keyboard.press('Control+V');
    await expect(own.getByRole('button', { name: /^Done editing/ })).toContainText('(Ctrl + Enter)');
    await editor.press('Control+Enter');
    await expect(own.locator('p[data-block]')).toHaveText(['The first paragraph runs over a line break.', 'The second paragraph stands apart.']);

    await switchUser(page, 'another-user');
    await expect(own.locator('p[data-block]')).toHaveCount(0);
    await expect(own.getByRole('textbox', { name: 'Your text' })).toHaveValue('');
    await switchUser(page, 'harness-user');
    await expect(own.getByRole('textbox', { name: 'Your text' })).toHaveValue(/^The first paragraph\nruns over a line break\./);
    expect(await page.evaluate(() => Object.keys(sessionStorage).filter((key) => key.startsWith('lmf-own-text')).sort())).toEqual(['lmf-own-text.harness-user']);

    // A double click on the text goes back to writing.
    await own.getByRole('textbox', { name: 'Your text' }).press('Control+Enter');
    await own.locator('p[data-block]').first().dblclick();
    await expect(own.getByRole('textbox', { name: 'Your text' })).toBeVisible();
  });

  for (const [width, beside] of [
    [1024, true],
    [1000, false],
  ] as const) {
    test(`opens ${beside ? 'beside the book' : 'in place of the book'} on a window ${width} pixels wide`, async ({ page }) => {
      await page.setViewportSize({ width, height: 720 });
      await pdfInReaderView(page, 1);
      await page.getByRole('button', { name: 'Use your own text' }).click();
      const own = page.getByRole('region', { name: 'Your text', exact: true });
      await expect(own).toBeVisible();
      await expect(page.getByTestId('reader-view-book')).toHaveCount(beside ? 1 : 0);
      const back = page.getByRole('button', { name: beside ? 'Close your text' : 'Back to the book' });
      await expect(back).toBeVisible();
      if (beside) {
        // One toolbar, in the column in use, which is outlined.
        await expect(page.getByRole('toolbar')).toHaveCount(1);
        await expect(own.getByRole('toolbar')).toBeVisible();
        await expect(own.getByTestId('column-in-use')).toBeAttached();
        await page.getByTestId('reader-view-book-text').click();
        await expect(page.getByTestId('reader-view-book').getByRole('toolbar')).toBeVisible();
        await expect(page.getByTestId('reader-view-book').getByTestId('column-in-use')).toBeAttached();
        await expect(own.getByTestId('column-in-use')).toHaveCount(0);
      }
      await back.click();
      await expect(own).toHaveCount(0);
      await expect(page.getByTestId('reader-view-book')).toBeVisible();
    });
  }
});
