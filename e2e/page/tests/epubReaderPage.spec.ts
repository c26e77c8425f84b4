// An EPUB book opened the way a user opens it: signed in, at /read/<cloud>/<book>, its bytes downloaded
// through the shell. Its pages are made on its first opening and stored with the book on the server;
// every later opening takes them from the book.
import { expect, test, type ServersClient } from '../harness/fixtures';
import { addOwnBook, startSignedIn, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

// Ava's own items: no other test counts her books.
const AVA = 'ava.patel@riverbend.example';

interface StoreWindow {
  __LMF_STORE__: { store: { getState(): { ReaderState: { readerData: { numPages: number; bookOptions: { epubPages?: string } } } } } };
}

async function storedPages(servers: ServersClient, bookId: string): Promise<string[]> {
  const writes = await servers.requests({ service: 'api', method: 'PUT', path: '/api/v14/update/book_epub_pages/wc' });
  return writes
    .map((write) => JSON.parse(write.body ?? '{}') as { bookId?: string; epubPages?: string })
    .filter((body) => body.bookId === bookId)
    .map((body) => body.epubPages!);
}

test('stores a book\'s pages on its first opening and takes them from the book on the next', async ({ page, servers, request }) => {
  const bookId = await addOwnBook(request, servers, AVA, 'eight-chapters.epub', `Eight Chapters ${test.info().testId}`);
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, AVA);
  const shown = page.locator('[data-testid="epub-viewer"][data-state="initialised"]');
  const numPages = () => page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().ReaderState.readerData.numPages);

  await page.goto(`/read/own/${bookId}`);
  await expect(shown).toBeVisible({ timeout: 20_000 });
  await expect.poll(() => storedPages(servers, bookId)).toHaveLength(1);
  const [pages] = await storedPages(servers, bookId);
  const starts = JSON.parse(pages!) as string[];
  expect(starts.length).toBeGreaterThan(20);
  expect(starts.every((cfi) => cfi.startsWith('epubcfi('))).toBe(true);
  expect(await numPages()).toBe(starts.length);

  await page.reload();
  await expect(shown).toBeVisible({ timeout: 20_000 });
  expect(await numPages()).toBe(starts.length);
  expect(await page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().ReaderState.readerData.bookOptions.epubPages)).toBe(pages);
  expect(await storedPages(servers, bookId), 'the second opening stored nothing').toHaveLength(1);
});
