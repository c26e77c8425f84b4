// The reader page at /read/:cloudId/:bookId as a signed-in student meets it inside the shell (its
// double here): the book downloaded through the shell into memory with progress, reopened at the place
// the server saved, the offline screen for a book that is not on this device, and a broken copy in the
// file cache, which Retry replaces.
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, takeTheNetworkDown, withFileCache, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const READER = `/read/${demoId('cloud:Year 9 English')}/${demoId('book:valley-stories')}`;
interface StoreWindow {
  __LMF_STORE__: { store: { getState(): { ReaderState: { readerData: { viewState: { location?: string; pageNumberStart?: number } } } } } };
}

async function openReader(page: Page, servers: Parameters<typeof startSignedIn>[1], base = '') {
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  const downloaded = await withShellDownloads(page);
  await startSignedIn(page, servers, SAM);
  await page.goto(`${base}${READER}`);
  return downloaded;
}

const viewState = (page: Page) =>
  page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().ReaderState.readerData.viewState);
const shown = (page: Page) => page.locator('[data-testid="epub-viewer"][data-state="initialised"]');
const section = (page: Page) => page.frameLocator('[data-testid="epub-pages"] iframe').first();

// The student's saved place in the book is what this test reads back, and the other tests of the file
// open the same book: it keeps the place on servers of its own.
test.describe('on servers of their own', () => {
  const own = serversOfTheirOwn();

  test('opens a book downloaded through the shell and reopens it at the place the server saved', async ({ page }) => {
    const servers = own.control;
    const downloaded = await openReader(page, servers, own.urls.page);
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    expect(downloaded).toEqual([`${servers.url('content')}/lqs/bookbytes/valley-stories.epub`]);

    await expect.poll(async () => (await viewState(page)).location).toMatch(/^epubcfi\(/);
    const start = await viewState(page);
    for (let turn = 0; turn < 3; turn++) {
      const before = (await viewState(page)).location;
      await section(page).locator('body').press('ArrowRight');
      await expect.poll(async () => (await viewState(page)).location).not.toBe(before);
    }
    const left = await viewState(page);
    expect(left.pageNumberStart).toBeGreaterThan(start.pageNumberStart ?? 0);
    // The position goes to the server 300 ms after the last turn.
    await expect
      .poll(async () => {
        const saved = await servers.requests({ service: 'api', path: '/api/v14/update/app_state', method: 'PUT' });
        return saved.some((request) => JSON.stringify(request).includes(left.location!));
      })
      .toBe(true);

    // Opened again at the book's own address: the place the address has come to show (800 ms after the
    // last turn, maybe not yet) would be followed instead of the saved one.
    const address = new URL(page.url());
    address.searchParams.delete('p');
    await page.goto(address.toString());
    await expect(shown(page)).toBeVisible({ timeout: 20_000 });
    await expect.poll(async () => (await viewState(page)).pageNumberStart).toBe(left.pageNumberStart);
    expect((await viewState(page)).location).toBe(left.location);
  });
});

test('shows the offline screen for a book that is not on this device', async ({ page, servers }) => {
  await openReader(page, servers);
  // The library has been loaded, and kept for offline use, before the network goes. The copy is written
  // behind the library's back, and the book may show before it is: its books are the last of it.
  await expect(shown(page)).toBeVisible({ timeout: 20_000 });
  const sql = (query: string) =>
    page.evaluate((text) => window.__LMF_SHELL__!.invoke('plugin:sql|select', { db: 'sqlite:lumenleaf.sqlite', query: text, values: [] }), query) as Promise<
      Record<string, unknown>[]
    >;
  await expect
    .poll(async () => {
      const [table] = await sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'books\\_%' ESCAPE '\\'");
      return table ? Number((await sql(`SELECT count(*) AS n FROM "${table.name as string}"`))[0]!.n) : 0;
    })
    .toBeGreaterThan(0);
  await takeTheNetworkDown(page);
  await page.reload();
  await expect(page.getByText('Download required for offline access')).toBeVisible({ timeout: 20_000 });
  await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Back to safety' })).toBeVisible();
});

test('takes a cached copy the engine cannot open out of the cache before the error shows, and Retry downloads the book again', async ({ page, servers }) => {
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  // What a download cut short by a crash leaves behind.
  await withFileCache(page, { 'valley-stories.epub': new TextEncoder().encode('PK\u0003\u0004 cut short') });
  await startSignedIn(page, servers, SAM);
  const downloads = () => page.evaluate(() => window.__LMF_SHELL_DOUBLE__!.calls.filter((call) => call.command === 'download_file_to_memory').length);
  const cached = () =>
    page.evaluate(() =>
      window.__LMF_SHELL_DOUBLE__!.invoke('plugin:fs|exists', { path: 'lumenleaf/valley-stories.epub', options: { baseDir: 'AppData' } }),
    );

  await page.goto(READER);
  await expect(page.getByText('Could not open the document')).toBeVisible({ timeout: 20_000 });
  expect(await cached(), 'the broken copy is gone once the error shows').toBe(false);
  expect(await downloads(), 'the broken copy came from the cache').toBe(0);

  await page.getByRole('button', { name: 'Retry' }).click();
  await expect(shown(page)).toBeVisible({ timeout: 20_000 });
  expect(await downloads()).toBe(1);
  expect(await cached(), 'the good copy is cached').toBe(true);
});
