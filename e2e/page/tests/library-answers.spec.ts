// The library inside the shell (its double here) when what comes back is not what it claims: library
// answers whose lists are not lists or hold no sound record, a change answered by a Wi-Fi sign-in page,
// the window's own network events, and a first start on a device with no network and no copy.
import type { Page } from '@playwright/test';
import { expect, type ServersClient } from '../harness/fixtures';
import { offlineCopyCount, offlineSql, withNetworkSwitch } from '../harness/offlineDevice';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const GET_ALL = '/api/lmf/v14/get/all';

// Every test scripts the API's answers, so each runs against servers of its own.
const test = testOnServersOfItsOwn();

const cloudCards = (page: Page) => page.locator('section[data-cloud-id]');
const offlinePill = (page: Page) => page.getByTestId('offline-pill');
/**
 * Each card's text but its assessments: those are read afresh from the API each time they are shown,
 * never kept on the device, so offline they say they cannot be read.
 */
async function cardTexts(page: Page): Promise<string[]> {
  await page.addStyleTag({ content: 'section[data-cloud-id] section[aria-label="Assessments"] { display: none !important; }' });
  return cloudCards(page).allInnerTexts();
}

/** The page inside the shell double, signed in as the teacher; answers the switch that takes the network down. */
async function openLibrary(page: Page, control: ServersClient, options: { downFromStart?: boolean } = {}) {
  await withShellDouble(page);
  await withNativeHttp(page);
  const takeTheNetworkDown = await withNetworkSwitch(page, options);
  await startSignedIn(page, control, TESSA);
  await page.goto(`${control.url('page')}/`);
  return takeTheNetworkDown;
}

/** The library as the first load leaves it, once its copy is on the device. */
async function libraryOnDevice(page: Page): Promise<string[]> {
  await expect(cloudCards(page)).toHaveCount(4);
  await expect.poll(() => offlineCopyCount(page, 'books')).toBe(4);
  await expect.poll(() => offlineCopyCount(page, 'clouds')).toBe(2);
  return cardTexts(page);
}

const scriptedLoads = async (servers: ServersClient) => (await servers.requests({ service: 'api', path: GET_ALL })).filter((request) => request.scripted).length;

test.describe('a library answer that is not what it claims', () => {
  for (const [problem, result] of [
    ['lists that are not lists', { books: 'oops', clouds: 'oops', users: 'oops', serverMillisec: 1 }],
    ['lists of nothing but nulls and numbers', { books: [null, 7], clouds: [null, 7], users: [null], serverMillisec: 1 }],
    ['objects in place of lists', { books: { b1: { id: 'b1' } }, clouds: {}, users: {}, serverMillisec: 1 }],
    ['none of the lists asked for', {}],
  ] as const) {
    test(`with ${problem} leaves the library on screen, and a later offline start shows it`, async ({ page, control }) => {
      const takeTheNetworkDown = await openLibrary(page, control);
      const shown = await libraryOnDevice(page);

      await control.script({ service: 'api', path: GET_ALL, body: { result } });
      await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
      await expect.poll(() => scriptedLoads(control)).toBeGreaterThanOrEqual(3);
      await expect(page.getByRole('button', { name: 'Refresh clouds and content' })).toBeEnabled();
      expect(await cardTexts(page)).toEqual(shown);
      await expect(page.getByRole('alert')).toHaveCount(0);
      expect([await offlineCopyCount(page, 'books'), await offlineCopyCount(page, 'clouds')]).toEqual([4, 2]);

      await takeTheNetworkDown();
      await page.reload();
      await expect(cloudCards(page)).toHaveCount(4);
      await expect(offlinePill(page)).toBeVisible();
      // The offline copy keeps no cloud permissions, so a cloud's Add content (which needs the server) goes,
      // and so does its To review, counted from notifications the server holds.
      const withoutAdding = (texts: string[]) => texts.map((text) => text.replace(/\nAdd content/g, '').replace(/\nTo review\s*\d+/g, ''));
      expect(withoutAdding((await cardTexts(page)).map((text) => text.replace(/\nUnavailable offline/g, '')))).toEqual(withoutAdding(shown));
    });
  }

  test('as the first load shows the failure screen, whose Retry brings the library once the answers are good', async ({ page, control, request }) => {
    await control.script({ service: 'api', path: GET_ALL, body: { result: { books: 'oops', clouds: [null], users: 'oops', serverMillisec: 1 } } });
    await openLibrary(page, control);
    const failure = page.getByRole('alert');
    await expect(failure).toContainText('My clouds couldn’t be loaded. Check your connection and try again.');
    await expect(page.getByRole('heading', { name: 'My clouds' })).toHaveCount(0);
    await request.delete(`${control.url('control')}/control/scripts`);
    await failure.getByRole('button', { name: 'Retry' }).click();
    await expect(cloudCards(page)).toHaveCount(4);
  });
});

test('a change answered by a Wi-Fi sign-in page is kept and sent once the server answers again', async ({ page, control }) => {
  await openLibrary(page, control);
  await expect(cloudCards(page)).toHaveCount(4);
  const science = page.getByRole('region', { name: 'Year 10 Science', exact: true }).locator('button[aria-expanded]:not([aria-haspopup])');
  await control.script({
    service: 'api',
    method: 'PUT',
    path: '/api/v14/update/app_state',
    status: 200,
    headers: { 'Content-Type': 'text/html' },
    body: '<!doctype html><title>Riverbend guest Wi-Fi</title><form>Accept the terms to go on</form>',
    times: 1,
  });
  await science.click();
  await expect(science).toHaveAttribute('aria-expanded', 'false');
  const queued = () => offlineSql(page, "SELECT entityType, status FROM pending_changes WHERE entityType = 'app_state'");
  await expect.poll(queued).toEqual([{ entityType: 'app_state', status: 'pending' }]);
  // Nothing says the change was lost: the card stays as the user left it.
  await expect(page.getByText(/not saved/i)).toHaveCount(0);

  // The sign-in page is gone; the next good library load sends what waited.
  await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
  await expect.poll(queued).toEqual([]);
  const writes = await control.requests({ service: 'api', method: 'PUT', path: '/api/v14/update/app_state' });
  expect(writes.map((write) => !!write.scripted)).toEqual([true, false]);
  expect(writes[1]!.body).toBe(writes[0]!.body);

  // The layout is on the server: a new start elsewhere finds the card collapsed.
  const elsewhere = await page.context().browser()!.newPage();
  await openLibrary(elsewhere, control);
  await expect(elsewhere.getByRole('region', { name: 'Year 10 Science', exact: true }).locator('button[aria-expanded]:not([aria-haspopup])')).toHaveAttribute('aria-expanded', 'false');
  await elsewhere.close();
});

test("the window's offline and online events put the Offline pill up and take it down", async ({ page, control }) => {
  await openLibrary(page, control);
  await expect(cloudCards(page)).toHaveCount(4);
  await expect(offlinePill(page)).toHaveCount(0);
  // Every read of the first showing has come back, so no answer on its way puts the page online again.
  const assessments = page.locator('section[aria-label="Assessments"] [data-assessment-id]');
  await expect(assessments.filter({ hasText: 'Task' })).toHaveCount(2);
  await expect.poll(() => assessments.evaluateAll((tiles) => tiles.filter((tile) => /VET Assessment/.test(tile.getAttribute('aria-label') ?? tile.querySelector('[role=link]')?.getAttribute('aria-label') ?? '')).length)).toBe(0);
  // Headless Chromium's network emulation changes navigator.onLine without these events, so the test
  // sends them as the system would.
  const networkEvent = (name: 'offline' | 'online') => page.evaluate((name) => window.dispatchEvent(new Event(name)), name);

  await networkEvent('offline');
  await expect(offlinePill(page)).toBeVisible();
  await expect(page.getByText('Unavailable offline')).toHaveCount(4);
  // The network is back: the accounts server answers the check the online event starts.
  await networkEvent('online');
  await expect(offlinePill(page)).toHaveCount(0);
  await expect(page.getByText('Unavailable offline')).toHaveCount(0);
});

test('a first start with no network and nothing saved on this device says so', async ({ page, control }) => {
  await openLibrary(page, control, { downFromStart: true });
  await expect(page.getByRole('alert')).toContainText(
    'My clouds couldn’t be loaded (offline, and nothing saved on this device). Check your connection and try again.',
  );
  await expect(page.getByRole('button', { name: 'Retry' })).toBeVisible();
  await expect(offlinePill(page)).toBeVisible();
});
