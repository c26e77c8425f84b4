// A PDF book opened the way a user opens it: signed in, at /read/<cloud>/<book>, its file fetched from the
// content service, its place saved to the API and found again on the next opening.
import type { Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { centredPage } from '../harness/pdfGrid';
import { addOwnBook, startSignedIn, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

// Ava's own items: no other test counts her books.
const AVA = 'ava.patel@riverbend.example';

/** The program signed in as Ava, its requests and downloads answered as the shell answers them. */
async function signedIn(page: Page, servers: ServersClient) {
  await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, AVA);
}

const textOf = (page: Page, n: number) => page.locator(`[data-pagenumber="${n}"] .textLayer`);

/** The view states the page saved for a book, newest last. */
async function savedViewStates(servers: ServersClient, bookId: string) {
  const writes = await servers.requests({ service: 'api', method: 'PUT', path: '/api/v14/update/app_state' });
  return writes
    .map((write) => (JSON.parse(write.body ?? '[]') as Array<{ state: { location?: string; scale?: number }; tags: { bookId?: string } }>)[0]!)
    .filter((entry) => entry.tags.bookId === bookId)
    .map((entry) => entry.state);
}

test.describe('a PDF book at its route', () => {
  test('opens at page 1, saves the place it reaches, and opens there again with its zoom', async ({ page, servers, request }) => {
    const bookId = await addOwnBook(request, servers, AVA, 'reader-sample.pdf', `Reader Sample ${test.info().testId}`);
    await signedIn(page, servers);
    await page.goto(`/read/own/${bookId}`);
    await expect(textOf(page, 1)).toContainText('Page 1 (i)');
    await expect(page).toHaveTitle(/Reader Sample/);
    for (let i = 0; i < 3; i++) await page.keyboard.press('Control+ArrowRight');
    await expect.poll(() => centredPage(page)).toBe(4);
    await page.keyboard.press('Control+Equal');
    await page.keyboard.press('Control+Equal');
    await expect.poll(async () => (await savedViewStates(servers, bookId)).at(-1)).toMatchObject({ location: '4', scale: expect.closeTo(1.2, 5) });
    // The address follows the place too, and names it on the reload.
    await expect(page).toHaveURL(/\?p=4$/);

    await page.reload();
    await expect(textOf(page, 4)).toContainText('Page 4 (1)');
    expect(await centredPage(page)).toBe(4);
    const zoomed = (await page.locator('[data-pagenumber="4"]').boundingBox())!;
    const viewHeight = (await page.getByTestId('pdf-grid').boundingBox())!.height;
    // At zoom 1.2 the page is 1.2 times its fitted height between the bars, less the wider gutter.
    expect(zoomed.height).toBeCloseTo(1.2 * (viewHeight - 16 * 1.2), 0);
  });

  test('opens at the page the address names, over the saved one', async ({ page, servers, request }) => {
    const bookId = await addOwnBook(request, servers, AVA, 'reader-sample.pdf', `Reader Sample ${test.info().testId}`);
    await signedIn(page, servers);
    await page.goto(`/read/own/${bookId}`);
    await expect(textOf(page, 1)).toContainText('Page 1');
    await page.keyboard.press('Control+ArrowRight');
    await expect.poll(async () => (await savedViewStates(servers, bookId)).at(-1)?.location).toBe('2');

    await page.goto(`/read/own/${bookId}?p=9`);
    await expect(textOf(page, 9)).toContainText('Page 9');
    expect(await centredPage(page)).toBe(9);
  });

  test('counts a page read after five seconds on it, once the reader moves on', async ({ page, servers, request }) => {
    const bookId = await addOwnBook(request, servers, AVA, 'reader-sample.pdf', `Reader Sample ${test.info().testId}`);
    await page.clock.install();
    await signedIn(page, servers);
    await page.goto(`/read/own/${bookId}?p=3`);
    await expect(textOf(page, 3)).toContainText('Page 3');
    await page.clock.runFor(5_500);
    await page.keyboard.press('Control+ArrowRight');
    await expect
      .poll(async () => (await servers.requests({ service: 'api', path: '/api/v14/add/statistics' })).filter((r) => r.body?.includes(bookId)).length)
      .toBe(1);
    const [sent] = (await servers.requests({ service: 'api', path: '/api/v14/add/statistics' })).filter((r) => r.body?.includes(bookId));
    expect(JSON.parse(sent!.body!)).toEqual([{ bookID: bookId, userID: expect.any(String), page: 3, timeOpened: expect.any(String), timeClosed: expect.any(String) }]);
  });

  for (const [file, text] of [
    ['corrupt.pdf', 'Could not open the document'],
    ['missing.pdf', 'Could not read the document'],
  ] as const) {
    test(`shows the error screen for a book whose file is ${file.replace('.pdf', '')}, and leads back to the library`, async ({ page, servers, request }) => {
      const bookId = await addOwnBook(request, servers, AVA, file, `Broken ${test.info().testId}`);
      await signedIn(page, servers);
      await page.goto(`/read/own/${bookId}`);
      await expect(page.getByRole('alert')).toContainText(text);
      await page.getByRole('button', { name: 'Retry' }).click();
      await expect(page.getByRole('alert')).toContainText(text);
      await page.getByRole('button', { name: 'Back to safety' }).click();
      await expect(page).toHaveURL(/\/$/);
    });
  }

  test('shows "Document not found" for a book the user\'s library does not hold', async ({ page, servers }) => {
    await signedIn(page, servers);
    await page.goto('/read/own/000000000000000000000000');
    await expect(page.getByRole('alert')).toContainText('Document not found');
  });
});
