// The library page against the local servers, signed in as a teacher and as students: the clouds in the
// saved order, collapsing and moving clouds by keyboard kept on the server, a cloud found by the search
// brought to the top right after the library loads, a refused save put back with its notice, the account
// menu with its list of tours, search, offline availability, the offline pill, and a reader link from the shell.
import { demoId } from '@lumenleaf/servers';
import type { Browser, Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const ALEX = 'alex.rivera@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const SEEDED_ORDER = ['Year 10 Science', 'Year 9 English', 'My Interactive Logins', 'My Content'];

/** The page inside the shell double, signed in, on the library. */
async function openLibrary(page: Page, servers: ServersClient, email: string, base = '', onExchange?: Parameters<typeof withNativeHttp>[1]) {
  const shell = await withShellDouble(page);
  // The page's API requests leave through the shell double, so the test counts them there.
  const sent = await withNativeHttp(page, onExchange);
  await withFileCache(page);
  await startSignedIn(page, servers, email);
  await page.goto(`${base}/`);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  return { shell, sentTo: (path: string) => sent.filter((url) => url.pathname === path) };
}

const cards = (page: Page) => page.locator('section[data-cloud-id]');
const card = (page: Page, name: string) => page.getByRole('region', { name, exact: true });
// The heading's toggle, not the actions menu beside it.
const toggle = (page: Page, name: string) => card(page, name).locator('button[aria-expanded]:not([aria-haspopup])');
const cardNames = (page: Page) => cards(page).evaluateAll((sections) => sections.map((section) => section.getAttribute('aria-label')));

// The teacher's saved layout would change what other tests of the same teacher see, so this test keeps
// it on servers of its own.
test.describe('as a teacher, on servers of their own', () => {
  const own = serversOfTheirOwn();

  test('collapses and moves clouds by keyboard, saved on the server and there in a second browser', async ({ page, browser }) => {
    const servers = own.control;
    const { sentTo } = await openLibrary(page, servers, TESSA, own.urls.page);
    await expect.poll(() => cardNames(page)).toEqual(SEEDED_ORDER);
    await toggle(page, 'Year 10 Science').click();
    await expect(toggle(page, 'Year 10 Science')).toHaveAttribute('aria-expanded', 'false');

    await page.getByRole('button', { name: 'Reorder' }).click();
    await expect(page.getByText(/^Drag a collapsed cloud by the tab on its left/)).toBeVisible();
    // An open card cannot be picked up; the collapsed one can.
    await expect(page.getByRole('button', { name: 'Move Year 9 English' })).toHaveCount(0);
    const handle = page.getByRole('button', { name: 'Move Year 10 Science' });
    await handle.focus();
    await page.keyboard.press('Space');
    await expect(page.getByText('Picked up Year 10 Science, in position 1 of 4.')).toBeAttached();
    await page.keyboard.press('ArrowDown');
    // As a screen-reader user would, drop once the move has been announced: the card's new place is
    // known a frame after the key.
    await expect(page.getByText('Year 10 Science moved to position 2 of 4.')).toBeAttached();
    const savesBefore = sentTo('/api/v14/update/app_state').length;
    await page.keyboard.press('Space');
    await expect(page.getByText('Dropped Year 10 Science in position 2 of 4.')).toBeAttached();
    await expect.poll(() => sentTo('/api/v14/update/app_state').length).toBe(savesBefore + 1);
    await page.getByRole('button', { name: 'Done' }).click();
    await expect.poll(() => cardNames(page)).toEqual(['Year 9 English', 'Year 10 Science', 'My Interactive Logins', 'My Content']);

    const elsewhere = await (browser as Browser).newPage();
    await openLibrary(elsewhere, servers, TESSA, own.urls.page);
    await expect.poll(() => cardNames(elsewhere)).toEqual(['Year 9 English', 'Year 10 Science', 'My Interactive Logins', 'My Content']);
    await expect(toggle(elsewhere, 'Year 10 Science')).toHaveAttribute('aria-expanded', 'false');
    await expect(toggle(elsewhere, 'Year 9 English')).toHaveAttribute('aria-expanded', 'true');
    await elsewhere.close();
  });
});

// A school's worth of clouds, made on servers of their own so that no other test sees them.
test.describe('as a teacher of many clouds, on servers of their own', () => {
  const own = serversOfTheirOwn();

  test('a cloud chosen in the search right after the library loads comes to the top of the list', async ({ page }) => {
    const servers = own.control;
    const token = await servers.tokenFor(TESSA);
    const files = ['river-atlas', 'weather-field-notes', 'valley-stories', 'morning-birdsong'];
    for (let group = 1; group <= 6; group++) {
      const books = files.slice(0, 1 + (group % files.length)).map((file) => demoId(`book:${file}`));
      const made = await fetch(`${own.urls.api}/api/v14/add/cloud`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ name: `Reading Group ${group}`, members: [], admins: [], books }),
      });
      expect(made.status).toBe(200);
    }
    // The library's load of people answers late, so the list shows while the loading band is still open
    // above it, and the band closes after the first choice.
    let peopleHeld = false;
    let answerPeople!: () => void;
    const peopleAnswered = new Promise<void>((resolve) => (answerPeople = resolve));
    await openLibrary(page, servers, TESSA, own.urls.page, async ({ url, body }) => {
      if (peopleHeld || url.pathname !== '/api/lmf/v14/get/all' || !JSON.parse(body?.toString('utf8') ?? '{}').userOpts?.get) return;
      peopleHeld = true;
      await peopleAnswered;
    });
    const scroller = page.locator('#scroll-container');
    await expect(scroller).toHaveAttribute('aria-busy', 'true');
    const topOffset = (name: string) =>
      page.evaluate((name) => {
        const section = document.querySelector(`section[aria-label="${name}"]`);
        const list = document.getElementById('scroll-container')!;
        return section ? Math.round(section.getBoundingClientRect().top - list.getBoundingClientRect().top) : null;
      }, name);
    const settled = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const choose = async (name: string) => {
      await page.keyboard.press('Control+K');
      await page.getByRole('searchbox', { name: 'Search clouds and content' }).fill(name);
      // Enter takes the first result once the search has caught up with the text.
      await expect(page.getByRole('region', { name: 'Cloud and content search results' }).getByRole('button').first()).toHaveText(name);
      await page.keyboard.press('Enter');
    };

    for (const [name, when] of [
      ['Reading Group 4', 'while the loading band is open'],
      ['Year 10 Science', 'after it has closed'],
    ] as const) {
      await choose(name);
      answerPeople();
      await expect(scroller).toHaveAttribute('aria-busy', 'false');
      await expect.poll(() => topOffset(name), { message: `${name}, chosen ${when}` }).toBe(0);
      await settled();
      expect(await topOffset(name)).toBe(0);
      await expect(toggle(page, name)).toHaveAttribute('aria-expanded', 'true');
    }
  });
});

test.describe('as a teacher', () => {
  test('marks a book available offline once it has been opened', async ({ page, servers }) => {
    await openLibrary(page, servers, ALEX);
    const science = card(page, 'Year 10 Science');
    await expect(science.getByRole('img', { name: 'Available offline' })).toHaveCount(0);
    await science.getByRole('button', { name: 'Field Notes on Weather', exact: true }).click();
    await expect(page).toHaveURL(new RegExp(`/read/${demoId('cloud:Year 10 Science')}/${demoId('book:weather-field-notes')}$`));
    await expect(page.locator('[data-pagenumber="1"] .textLayer')).toBeVisible();
    await page.goBack();
    await expect(science.getByRole('img', { name: 'Available offline' })).toHaveCount(1);
    await science.getByRole('button', { name: 'About Field Notes on Weather' }).click();
    await expect(page.getByRole('dialog').getByText('Downloaded', { exact: true })).toBeVisible();
  });
});

// The refusal is scripted for the next layout save a server gets: other tests of the student would take
// it with theirs, so this one keeps a server of its own.
test.describe('as a student, on servers of their own', () => {
  const own = serversOfTheirOwn();

  test('a layout save the server refuses is put back, with its toast', async ({ page }) => {
    const servers = own.control;
    await openLibrary(page, servers, SAM, own.urls.page);
    await expect.poll(() => cardNames(page)).toEqual(SEEDED_ORDER);
    await servers.script({ service: 'api', method: 'PUT', path: '/api/v14/update/app_state', status: 200, body: { result: null, error: 'Not now' }, times: 1 });
    await toggle(page, 'Year 9 English').click();
    // The notice is the centred kind: announced at once, titled, closable.
    const notice = page.locator('#centered-toast-root').getByRole('alert');
    await expect(notice).toContainText('Your change to the clouds page couldn’t be saved. Try again.');
    await expect(notice.getByRole('heading', { name: 'Layout not saved' })).toBeVisible();
    await expect(notice).toHaveAttribute('aria-live', 'assertive');
    const box = (await notice.boundingBox())!;
    expect(Math.abs(box.x + box.width / 2 - page.viewportSize()!.width / 2)).toBeLessThanOrEqual(1);
    await expect(toggle(page, 'Year 9 English')).toHaveAttribute('aria-expanded', 'true');
    await notice.getByRole('button', { name: 'Close' }).click();
    await expect(notice).toHaveCount(0);
  });
});

test.describe('as a student', () => {
  test('the account menu offers Settings, Tours and Logout; Tours opens the list of tours', async ({ page, servers }) => {
    await openLibrary(page, servers, NOAH);
    await page.getByRole('button', { name: 'Account menu' }).click();
    const menu = page.getByRole('dialog').filter({ hasText: 'Version:' });
    await expect(menu.getByText('Version:')).toBeVisible();
    await expect(menu.getByRole('button')).toHaveText(['Settings', 'Tours', 'Logout']);
    await menu.getByRole('button', { name: 'Tours' }).click();
    await expect(menu).toHaveCount(0);
    await expect(page.getByRole('dialog', { name: 'Tours' })).toContainText('Quick, step-by-step guides to help you find your way around the app.');
  });

  test('finds an item with the search and opens it', async ({ page, servers }) => {
    await openLibrary(page, servers, AVA);
    await page.keyboard.press('Control+K');
    const field = page.getByRole('searchbox', { name: 'Search clouds and content' });
    await expect(field).toBeFocused();
    await field.fill('river atlas');
    const results = page.getByRole('region', { name: 'Cloud and content search results' });
    await expect(results.getByRole('button', { name: 'Year 9 English' })).toBeVisible();
    await results.getByRole('button', { name: /The River Atlas/ }).click();
    await expect(page).toHaveURL(new RegExp(`/read/${demoId('cloud:Year 9 English')}/${demoId('book:river-atlas')}$`));
  });

  test('hides empty clouds from the Settings dialog, and shows them again', async ({ page, servers }) => {
    await openLibrary(page, servers, AVA);
    await expect.poll(() => cardNames(page)).toEqual(SEEDED_ORDER);
    const hideEmpty = async (on: boolean) => {
      await page.getByRole('button', { name: 'Account menu' }).click();
      await page.getByRole('button', { name: 'Settings' }).click();
      const dialog = page.getByRole('dialog', { name: 'Settings' });
      await dialog.getByRole('switch', { name: 'Hide Empty Clouds' }).setChecked(on);
      await dialog.getByRole('button', { name: 'Save' }).click();
      await expect(dialog).toHaveCount(0);
    };
    await hideEmpty(true);
    // My Content stays, empty or not.
    await expect.poll(() => cardNames(page)).toEqual(['Year 10 Science', 'Year 9 English', 'My Content']);
    await expect(page.getByTestId('cloud-count')).toHaveText('3 clouds');
    await hideEmpty(false);
    await expect.poll(() => cardNames(page)).toEqual(SEEDED_ORDER);
  });

  test('a reader link delivered by the shell opens the book at its page', async ({ page, servers }) => {
    const { shell } = await openLibrary(page, servers, NOAH);
    const cloud = demoId('cloud:Year 9 English');
    const book = demoId('book:river-atlas');
    await shell.emit('reader-deep-link', `lumenleaf:///read/${cloud}/${book}?p=3&utm=mail`);
    await expect(page).toHaveURL(new RegExp(`/read/${cloud}/${book}\\?p=3$`));
    await expect(page.locator('[data-pagenumber="3"] .textLayer')).toBeVisible();
    // The page under the middle of the window is the link's page.
    await expect
      .poll(() =>
        page.evaluate(() => {
          const under = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
          return under?.closest<HTMLElement>('[data-pagenumber]')?.dataset.pagenumber;
        }),
      )
      .toBe('3');
  });
});

// This test stops the accounts server, so it runs against servers of its own.
test.describe('offline', () => {
  const own = serversOfTheirOwn();

  test('shows the offline pill once the accounts server cannot be reached, until the connection is back', async ({ page }) => {
    const servers = own.control;
    await openLibrary(page, servers, SAM, own.urls.page);
    await expect(page.getByTestId('offline-pill')).toHaveCount(0);
    await servers.stopService('accounts');
    await servers.script({ service: 'api', path: '/api/lmf/v14/get/all', drop: true });
    await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
    await expect(page.getByTestId('offline-pill')).toBeVisible();
    await expect(cards(page)).toHaveCount(4);

    const check = page.getByRole('button', { name: 'Check connection and refresh' });
    await check.click();
    await expect(page.getByText('Could not connect to the server. Please check your internet connection.')).toBeVisible();
    await servers.startService('accounts');
    await servers.reset();
    await check.click();
    await expect(page.getByTestId('offline-pill')).toHaveCount(0);
  });
});
