// The library as a signed-in teacher meets it inside the shell (its double here) when the network
// goes: the next start of the page shows the library from the offline copy the last good load left
// on this device, and says it is offline.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { offlineCopyCount, withNetworkSwitch } from '../harness/offlineDevice';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';

interface StoreWindow {
  __LMF_STORE__: { store: { getState(): { BooksState: { books: { id: string }[] } } } };
}

// Servers of its own: what other tests save of the teacher's library (its layout) stays out of it.
const own = serversOfTheirOwn();

const cloudCards = (page: Page) => page.locator('section[data-cloud-id]');
/**
 * Each card's text but its assessments: those are read afresh from the API each time they are shown,
 * never kept on the device, so offline they say they cannot be read.
 */
async function cardTexts(page: Page): Promise<string[]> {
  await page.addStyleTag({ content: 'section[data-cloud-id] section[aria-label="Assessments"] { display: none !important; }' });
  return cloudCards(page).allInnerTexts();
}

test('opens the library offline from the copy the last good load left', async ({ page }) => {
  const servers = own.control;
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  const takeTheNetworkDown = await withNetworkSwitch(page);
  await startSignedIn(page, servers, TESSA);
  await page.goto(`${own.urls.page}/`);
  await expect(cloudCards(page)).toHaveCount(4);
  const online = await cardTexts(page);
  // The copy is written behind the library's back; the books are the last of the first load.
  await expect.poll(() => offlineCopyCount(page, 'books')).toBe(4);

  await takeTheNetworkDown();
  await page.reload();
  await expect(cloudCards(page)).toHaveCount(4);
  await expect(page.getByText('Offline', { exact: true })).toBeVisible();
  // The same clouds and items; the books, never downloaded to this device, say so.
  await expect(page.getByText('Unavailable offline')).toHaveCount(4);
  const offline = await cardTexts(page);
  // The offline copy keeps no cloud permissions, so a cloud's Add content (which needs the server) goes,
  // and so does its To review, counted from notifications the server holds.
  const withoutAdding = (texts: string[]) => texts.map((text) => text.replace(/\nAdd content/g, '').replace(/\nTo review\s*\d+/g, ''));
  expect(withoutAdding(offline.map((text) => text.replace(/\nUnavailable offline/g, '')))).toEqual(withoutAdding(online));
  const books = await page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().BooksState.books.length);
  expect(books).toBe(4);
});
