// The library as a signed-in teacher meets it inside the shell (its double here) when the network
// goes: the next start of the page shows the library from the offline copy the last good load left
// on this device, and says it is offline.
import type { Page } from '@playwright/test';
import { startServers, type LocalServers } from '@lumenleaf/servers';
import { expect, serversClient, test } from '../harness/fixtures';
import { pageDir } from '../harness/globalSetup';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const NO_ANSWER = 'Failed to send request: error sending request for url (connection refused)';

interface StoreWindow {
  __LMF_STORE__: { store: { getState(): { BooksState: { books: { id: string }[] } } } };
}

/** From the next load of the page on, every request of the shell gets no answer, as with the cable out. */
async function withNetworkSwitch(page: Page): Promise<() => Promise<void>> {
  await page.addInitScript((noAnswer) => {
    if (sessionStorage.getItem('test-network-down') !== '1') return;
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    double.invoke = async (command, args, bytes) => {
      if (command === 'app_fetch' || command.startsWith('plugin:http|')) throw noAnswer;
      return answer(command, args, bytes);
    };
  }, NO_ANSWER);
  return () => page.evaluate(() => sessionStorage.setItem('test-network-down', '1'));
}

// Servers of its own: what other tests save of the teacher's library (its layout) stays out of it.
let own: LocalServers;
test.beforeAll(async () => {
  own = await startServers({ pageDir });
});
test.afterAll(async () => {
  await own?.stop();
});

const cloudCards = (page: Page) => page.locator('section[data-cloud-id]');
const sql = (page: Page, query: string) =>
  page.evaluate((query) => window.__LMF_SHELL__!.invoke('plugin:sql|select', { db: 'sqlite:lumenleaf.sqlite', query, values: [] }), query) as Promise<
    Record<string, unknown>[]
  >;

test('opens the library offline from the copy the last good load left', async ({ page, request }) => {
  const servers = serversClient(request, (name) => own.urls[name]!);
  await page.addInitScript(() => {
    (window as { __LMF_SETTINGS__?: object }).__LMF_SETTINGS__ = { EXPOSE_STORE: '1' };
  });
  await withShellDouble(page);
  await withNativeHttp(page);
  const takeTheNetworkDown = await withNetworkSwitch(page);
  await startSignedIn(page, servers, TESSA);
  await page.goto(`${own.urls.page}/`);
  await expect(cloudCards(page)).toHaveCount(4);
  const online = await cloudCards(page).allInnerTexts();
  // The copy is written behind the library's back; the books are the last of the first load.
  await expect
    .poll(async () => {
      const [table] = await sql(page, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'books\\_%' ESCAPE '\\'");
      return table ? (await sql(page, `SELECT count(*) AS n FROM "${table.name as string}"`))[0]!.n : 0;
    })
    .toBe(4);

  await takeTheNetworkDown();
  await page.reload();
  await expect(cloudCards(page)).toHaveCount(4);
  await expect(page.getByText('Offline', { exact: true })).toBeVisible();
  // The same clouds and items; the books, never downloaded to this device, say so.
  await expect(page.getByText('Unavailable offline')).toHaveCount(4);
  const offline = await cloudCards(page).allInnerTexts();
  expect(offline.map((text) => text.replace(/\nUnavailable offline/g, ''))).toEqual(online);
  const books = await page.evaluate(() => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().BooksState.books.length);
  expect(books).toBe(4);
});
