// The reader's tools on the developer reader page, as a reader uses them: media and images in their
// viewers, search in a PDF and an EPUB, going to a page by its label, and printing chosen pages.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { centredPage } from '../harness/pdfGrid';

const open = (page: Page, content: string, path: string, query = '') =>
  page.goto(`/dev/reader?file=${encodeURIComponent(`${content}${path}`)}${query}`);
const openFixture = (page: Page, content: string, file: string, query = '') => open(page, content, `/fixtures/${file}`, query);

/** A PDF's first page drawn with its text (the engine's first load takes a while on a busy machine). */
const pdfOpened = (page: Page) => expect(page.locator('[data-pagenumber="1"] .textLayer')).toContainText('Page 1', { timeout: 20_000 });

const searchField = (page: Page) => page.getByRole('searchbox', { name: 'Search this book' });
const searchStatus = (page: Page) => page.getByRole('search').getByRole('status');

async function search(page: Page, text: string) {
  await page.getByRole('button', { name: 'Search', exact: true }).click();
  await expect(searchField(page)).toBeFocused();
  await searchField(page).fill(text);
}

async function option(page: Page, name: string) {
  await page.getByRole('button', { name: 'Search options' }).click();
  await page.getByRole('switch', { name }).click();
  await page.keyboard.press('Escape');
}

test.describe('media and images', () => {
  test('an audio file plays in the media viewer, without a download entry or picture-in-picture', async ({ page, servers }) => {
    await open(page, servers.url('content'), '/lqs/bookbytes/morning-birdsong.wav', '&bytes=1');
    const player = page.getByTestId('media-viewer').locator('video, audio');
    await expect(player).toHaveAttribute('controls', '');
    await expect(player).toHaveAttribute('controlslist', 'nodownload');
    await expect(player).toHaveAttribute('disablepictureinpicture', '');
    await expect.poll(() => player.evaluate((media: HTMLMediaElement) => media.readyState)).toBeGreaterThan(0);
    expect(await player.evaluate((media: HTMLMediaElement) => Math.round(media.duration))).toBe(3);
    // A media file always has its top bar, with the way back.
    await expect(page.getByRole('button', { name: 'Back to your clouds' })).toBeVisible();
  });

  test('a media file that cannot play says so', async ({ page, servers }) => {
    // A media address that answers with no media at all.
    await open(page, servers.url('content'), '/test/status/404?as=clip.mp3');
    await expect(page.getByText('An error occured loading this content.')).toBeVisible({ timeout: 10_000 });
  });

  test('an image shows centred in the image viewer', async ({ page, servers }) => {
    await open(page, servers.url('content'), '/lqs/thumbnail/morning-birdsong.png', '&bytes=1');
    const image = page.getByTestId('image-viewer').locator('img');
    await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
    const box = (await image.boundingBox())!;
    const viewer = (await page.getByTestId('image-viewer').boundingBox())!;
    expect(Math.abs(box.x + box.width / 2 - (viewer.x + viewer.width / 2))).toBeLessThan(2);
    expect(Math.abs(box.y + box.height / 2 - (viewer.y + viewer.height / 2))).toBeLessThan(2);
  });
});

test.describe('search in a PDF', () => {
  test('finds a word page by page, steps across pages, and counts each word on its own without the whole phrase', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'reader-sample.pdf');
    await pdfOpened(page);
    await search(page, 'lighthouse');
    await expect(searchStatus(page)).toHaveText('1 of 3');
    await expect.poll(() => centredPage(page)).toBe(3);
    await expect(page.locator('[data-pagenumber="3"] .textLayer .highlight.selected')).toHaveText('lighthouse');
    await searchField(page).press('Enter');
    await expect(searchStatus(page)).toHaveText('2 of 3');
    await expect.poll(() => centredPage(page)).toBe(5);
    await page.getByRole('button', { name: 'Next match' }).click();
    await expect(searchStatus(page)).toHaveText('3 of 3');
    await expect.poll(() => centredPage(page)).toBe(9);
    await searchField(page).press('Shift+Enter');
    await expect(searchStatus(page)).toHaveText('2 of 3');
    await expect.poll(() => centredPage(page)).toBe(5);

    // Highlight all redraws the matches shown, without a new search: the count and the match stay.
    await option(page, 'Highlight all');
    await expect(page.locator('[data-pagenumber="5"] .textLayer .highlight')).toHaveCount(1);
    await expect(searchStatus(page)).toHaveText('2 of 3');

    // Two words no page holds side by side: "keeper" twice, "stairs" once.
    await searchField(page).fill('keeper stairs');
    await expect(searchStatus(page)).toHaveText('No matches');
    await option(page, 'Whole phrase (off: any of the words)');
    await expect(searchStatus(page)).toHaveText(/ of 3$/);
  });

  test('a word the book does not hold finds nothing, and closing forgets the search', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'reader-sample.pdf');
    await pdfOpened(page);
    await search(page, 'submarine');
    await expect(searchStatus(page)).toHaveText('No matches');
    await expect(page.getByRole('button', { name: 'Next match' })).toBeDisabled();
    await searchField(page).fill('heron');
    await expect(searchStatus(page)).toHaveText(/^1 of \d+$/);
    await searchField(page).press('Escape');
    await expect(searchField(page)).toHaveCount(0);
    await expect(page.locator('.textLayer .highlight')).toHaveCount(0);
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await expect(searchField(page)).toHaveValue('');
  });
});

test.describe('search in an EPUB', () => {
  const shownText = (page: Page) => page.frameLocator('[data-testid="epub-pages"] iframe').first().locator('body');

  test('walks the book from the chapter shown, steps through the matches and wraps', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'eight-chapters.epub');
    await expect(page.getByTestId('epub-viewer')).toHaveAttribute('data-state', 'initialised', { timeout: 20_000 });
    await search(page, 'lighthouse');
    await expect(searchStatus(page)).toHaveText('1 of 2', { timeout: 10_000 });
    await expect(shownText(page)).toContainText('A lighthouse keeper kept the logbook.');
    await searchField(page).press('Enter');
    await expect(searchStatus(page)).toHaveText('2 of 2');
    await expect(shownText(page)).toContainText('Nobody had climbed the lighthouse stairs.');
    await searchField(page).press('Enter');
    await expect(searchStatus(page)).toHaveText('1 of 2');
    await expect(shownText(page)).toContainText('A lighthouse keeper kept the logbook.');
  });

  for (const [query, status] of [
    ['"lantern"', '1 of 1'],
    ['1/2 cup', '1 of 1'],
    ['zz', '1 of 3'],
    ['z', ''],
    ['submarine', 'No matches'],
  ] as const) {
    test(`searching for ${query} shows "${status}"`, async ({ page, servers }) => {
      await openFixture(page, servers.url('content'), 'eight-chapters.epub');
      await expect(page.getByTestId('epub-viewer')).toHaveAttribute('data-state', 'initialised', { timeout: 20_000 });
      await search(page, query);
      if (status) await expect(searchStatus(page)).toHaveText(status, { timeout: 10_000 });
      else {
        await page.waitForTimeout(600);
        await expect(searchStatus(page)).toHaveText('');
      }
    });
  }

  test('match case keeps to the letters as typed', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'eight-chapters.epub');
    await expect(page.getByTestId('epub-viewer')).toHaveAttribute('data-state', 'initialised', { timeout: 20_000 });
    await search(page, 'Nobody had');
    await expect(searchStatus(page)).toHaveText('1 of 1', { timeout: 10_000 });
    await option(page, 'Match case');
    await searchField(page).fill('nobody had');
    await expect(searchStatus(page)).toHaveText('No matches', { timeout: 10_000 });
  });
});

test.describe('going to a page by its label', () => {
  test('a label typed in capitals goes to its page; an unknown one says so', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'reader-sample.pdf');
    await pdfOpened(page);
    const field = page.getByRole('textbox', { name: 'Page label' });
    await expect(field).toHaveValue('i');
    await expect(page.getByText('(1 of 12')).toBeVisible();
    await field.fill('III');
    await field.press('Enter');
    await expect.poll(() => centredPage(page)).toBe(3);
    await expect(field).toHaveValue('iii');
    await expect(page.getByText('(3 of 12')).toBeVisible();

    await field.fill('7');
    await field.press('Enter');
    await expect.poll(() => centredPage(page)).toBe(10);

    await field.fill('xiv');
    await field.press('Enter');
    await expect(page.getByRole('dialog', { name: "Page label 'xiv' could not be found" })).toBeVisible();
    await page.getByRole('button', { name: 'Ok' }).click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
    expect(await centredPage(page)).toBe(10);
    await page.getByRole('button', { name: 'Next page' }).click();
    await expect.poll(() => centredPage(page)).toBe(11);
  });
});

test.describe('printing', () => {
  test('prints a range and a repeated page as one A4 sheet per page image, in the order entered', async ({ page, servers, browser }) => {
    await openFixture(page, servers.url('content'), 'reader-sample.pdf', '&printable=1');
    await pdfOpened(page);
    await page.getByRole('button', { name: 'Print' }).click();
    const dialog = page.getByRole('dialog', { name: 'Print PDF' });
    await expect(dialog).toContainText('1-12');
    const pages = dialog.getByRole('textbox', { name: 'Pages' });
    await pages.fill('7-5,2,2,13');
    await dialog.getByRole('button', { name: 'Select' }).click();
    await expect(dialog.getByRole('alert')).toHaveText('Please only print the allowed pages.');
    await pages.fill('7-5,2,2');
    await dialog.getByRole('button', { name: 'Select' }).click();
    await expect(dialog).toContainText('Finished Rendering!', { timeout: 20_000 });

    // The frame's document as it prints: its images, made page-sized data, printed to PDF by the browser.
    const frame = page.frameLocator('iframe.lmf-print-frame');
    const sizes = await frame.locator('.lmf-print-page img').evaluateAll((images) =>
      images.map((img) => ({ width: (img as HTMLImageElement).naturalWidth, height: (img as HTMLImageElement).naturalHeight })),
    );
    // 150 dpi: an A4 page is 1239 × 1754; page 6 is landscape.
    expect(sizes).toEqual([
      { width: 1239, height: 1754 },
      { width: 1754, height: 1239 },
      { width: 1239, height: 1754 },
      { width: 1239, height: 1754 },
    ]);
    const html = await page.locator('iframe.lmf-print-frame').evaluate(async (element) => {
      const doc = (element as HTMLIFrameElement).contentDocument!;
      const copy = doc.documentElement.cloneNode(true) as HTMLElement;
      const images = [...doc.querySelectorAll('img')];
      const copies = [...copy.querySelectorAll('img')];
      for (const [i, img] of images.entries()) {
        const blob = await (await fetch(img.src)).blob();
        copies[i]!.src = await new Promise<string>((resolve) => {
          const reader = new FileReader();
          reader.onload = () => resolve(reader.result as string);
          reader.readAsDataURL(blob);
        });
      }
      return copy.outerHTML;
    });
    const printer = await browser.newPage();
    await printer.setContent(html);
    const pdf = await printer.pdf({ preferCSSPageSize: true, printBackground: true });
    await printer.close();
    const folder = mkdtempSync(join(tmpdir(), 'lmf-print-'));
    try {
      writeFileSync(join(folder, 'printed.pdf'), pdf);
      const info = execFileSync('pdfinfo', [join(folder, 'printed.pdf')], { encoding: 'utf8' });
      expect(info).toMatch(/^Pages:\s+4$/m);
      expect(info).toMatch(/^Page size:\s+.*\(A4\)$/m);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }

    // The footer's "Close", after the dialog's own corner button.
    await dialog.getByRole('button', { name: 'Close' }).last().click();
    await expect(page.locator('iframe.lmf-print-frame')).toHaveCount(0);
    await expect.poll(() => page.evaluate(() => (window as unknown as { __LMF_READER_STORE__: { getState(): { ReaderState: { readerData: { printMode: boolean } } } } }).__LMF_READER_STORE__.getState().ReaderState.readerData.printMode)).toBe(false);
  });

  test('a book that does not allow printing offers no print', async ({ page, servers }) => {
    await openFixture(page, servers.url('content'), 'reader-sample.pdf');
    await pdfOpened(page);
    await expect(page.getByRole('button', { name: 'Search', exact: true })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Print' })).toHaveCount(0);
  });
});
