// The reader page at /read/:cloudId/:bookId as a signed-in student meets it inside the shell (its
// double here): the book downloaded through the shell into memory with progress, reopened at the place
// the server saved, and the offline screen for a book that is not on this device.
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { startSignedIn, takeTheNetworkDown, withNativeHttp, withShellDouble, withShellDownloads } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const READER = `/read/${demoId('cloud:Year 9 English')}/${demoId('book:valley-stories')}`;
interface StoreWindow {
  __LMF_STORE__: { store: { getState(): { ReaderState: { readerData: { viewState: { location?: string; pageNumberStart?: number } } } } } };
}

async function openReader(page: Page, servers: Parameters<typeof startSignedIn>[1]) {
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  const downloaded = await withShellDownloads(page);
  await startSignedIn(page, servers, SAM);
  await page.goto(READER);
  return downloaded;
}

const viewState = (page: Page) =>
  page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().ReaderState.readerData.viewState);
const shown = (page: Page) => page.locator('[data-testid="epub-viewer"][data-state="initialised"]');
const section = (page: Page) => page.frameLocator('[data-testid="epub-pages"] iframe').first();

test('opens a book downloaded through the shell and reopens it at the place the server saved', async ({ page, servers }) => {
  const downloaded = await openReader(page, servers);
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

  await page.reload();
  await expect(shown(page)).toBeVisible({ timeout: 20_000 });
  await expect.poll(async () => (await viewState(page)).pageNumberStart).toBe(left.pageNumberStart);
  expect((await viewState(page)).location).toBe(left.location);
});

test('shows the offline screen for a book that is not on this device', async ({ page, servers }) => {
  await openReader(page, servers);
  // The library has been loaded, and kept for offline use, before the network goes.
  await expect(shown(page)).toBeVisible({ timeout: 20_000 });
  await takeTheNetworkDown(page);
  await page.reload();
  await expect(page.getByText('Download required for offline access')).toBeVisible({ timeout: 20_000 });
  await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Back to safety' })).toBeVisible();
});
