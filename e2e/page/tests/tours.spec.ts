// The library's guided tours in Chromium against the local servers, with Playwright's clock, as a student
// and as a teacher: the tours list, the first-visit offer and the help tab as ways in; each card beside
// its target at a desktop's and a phone's size; the keys; a step with nothing to show passed over; the
// pause on leaving the clouds; progress kept on the server for another browser and pushed once after
// being made offline; the usage events of a run and the focus given back at its end. Each test has
// servers of its own, since what a user has seen of the tours is kept on the server.
import type { Browser, Locator, Page } from '@playwright/test';
import { libraryTourTargets } from '../../../libs/clouds-and-content/src/lib/tours/libraryTourTargets';
import { expect, type ServersClient } from '../harness/fixtures';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble, type NativeHttpExchange } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const DESKTOP = { width: 1280, height: 800 };
const PHONE = { width: 375, height: 667 };

// Runs go a card at a time; some walk a dozen.
const test = testOnServersOfItsOwn(90_000);

interface OpenOptions {
  viewport?: { width: number; height: number };
  settings?: Record<string, string>;
  onExchange?: (exchange: NativeHttpExchange) => void | Promise<void>;
  /** Waits for the clouds list. */
  listed?: boolean;
}

/** The page inside the shell double, signed in, on the library, with Playwright's clock. */
async function openLibrary(page: Page, control: ServersClient, email: string, { viewport = DESKTOP, settings, onExchange, listed = true }: OpenOptions = {}) {
  await page.setViewportSize(viewport);
  await page.clock.install();
  if (settings) await page.addInitScript((settings) => Object.assign((window.__LMF_SETTINGS__ ??= {}), settings), settings);
  await withShellDouble(page);
  const sent = await withNativeHttp(page, onExchange);
  await withFileCache(page);
  await startSignedIn(page, control, email);
  await page.goto(`${control.url('page')}/`);
  if (listed) await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  return { sentTo: (path: string) => sent.filter((url) => url.pathname === path) };
}

const card = (page: Page) => page.locator('[role=dialog][data-tour-ui]');
const heading = (page: Page) => card(page).getByRole('heading');
const forward = (page: Page) => card(page).getByRole('button', { name: /^(Next|Done|Skip|Back to the tour)$/ });
const offer = (page: Page) => page.getByRole('dialog', { name: 'Take a quick tour?' });
const helpTab = (page: Page) => page.getByRole('button', { name: 'Help and tours' });
const toursList = (page: Page) => page.getByRole('dialog', { name: 'Tours' });

/** The title of the card on screen, without the "Step n of m: " read to screen readers. */
async function cardTitle(page: Page): Promise<string> {
  await expect(card(page)).toBeVisible();
  return ((await heading(page).textContent()) ?? '').replace(/^Step \d+ of \d+: /, '');
}

/** Goes forward card by card to the end of the run; answers the titles shown. */
async function walk(page: Page, onCard?: (title: string) => Promise<void>): Promise<string[]> {
  const titles: string[] = [];
  for (;;) {
    await expect(card(page)).toBeVisible();
    const shown = (await heading(page).textContent()) ?? '';
    const title = await cardTitle(page);
    titles.push(title);
    await onCard?.(title);
    await forward(page).click();
    // Between two cards the overlay may show none while the next step gets ready (a reader step's
    // preparation); passed-over steps at the end finish the run without a card.
    const after = async () => ((await page.locator('[data-tour-ui]').count()) === 0 ? 'ended' : (await card(page).count()) === 0 ? shown : await heading(page).textContent());
    await expect.poll(after, { message: `after ${title}` }).not.toBe(shown);
    if ((await after()) === 'ended') return titles;
  }
}

async function openToursFromAccountMenu(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Account menu' }).click();
  await page.getByRole('button', { name: 'Tours', exact: true }).click();
  await expect(toursList(page)).toBeVisible();
  return toursList(page);
}

async function startFromList(page: Page, title: string) {
  const list = await openToursFromAccountMenu(page);
  await list.getByRole('button', { name: `Start: ${title}` }).click();
  await expect(toursList(page)).toHaveCount(0);
  await page.clock.runFor(150);
}

/** The writes of the synced tour progress the API has had. */
async function tourWrites(control: ServersClient) {
  const writes = await control.requests({ service: 'api', method: 'PUT', path: '/api/v14/update/app_state' });
  return writes.filter((write) => JSON.parse(write.body ?? '[]')[0]?.tags?.realm === 'TourState');
}

/** The "Not now" of the offer, which leaves the help tab free. */
async function notNow(page: Page) {
  await offer(page).getByRole('button', { name: 'Not now' }).click();
  await expect(offer(page)).toHaveCount(0);
  await expect(helpTab(page)).toBeVisible();
}

const SAM_PIECES: Array<[string, string[]]> = [
  ['Cloud options', ['Refresh', 'Reorder', 'Collapse all']],
  ['Clouds', ['My clouds', 'Show or hide content']],
  ['Books', ['Open a book', 'About a book']],
  ['Search', ['Find a book or cloud']],
  ['Layout and settings', ['Wrap tiles', 'Your account']],
];
// A teacher may make clouds and edit the tour's cloud: New cloud and the cloud's menu have their steps.
const TESSA_PIECES: Array<[string, string[]]> = [
  ['Cloud options', ['Refresh', 'New cloud', 'Reorder', 'Collapse all']],
  ['Clouds', ['My clouds', 'Show or hide content', 'More for this cloud']],
  ...SAM_PIECES.slice(2),
];
const SAM_TOUR = ['My clouds', 'Show or hide content', 'Open a book', 'About a book', 'Refresh', 'Reorder', 'Collapse all', 'Find a book or cloud', 'Wrap tiles', 'Your account', 'End of ‘My clouds’'];
const TESSA_TOUR = ['My clouds', 'Show or hide content', 'More for this cloud', 'Open a book', 'About a book', 'Refresh', 'New cloud', 'Reorder', 'Collapse all', 'Find a book or cloud', 'Wrap tiles', 'Your account', 'End of ‘My clouds’'];

for (const [who, email, pieces, tour] of [
  ['a student', SAM, SAM_PIECES, SAM_TOUR],
  ['a teacher', TESSA, TESSA_PIECES, TESSA_TOUR],
] as const) {
  test(`as ${who}: every listed piece and the "library" tour run from the tours list, and the pieces are ticked as seen`, async ({ page, control }) => {
    await openLibrary(page, control, email);
    const list = await openToursFromAccountMenu(page);
    await expect(list.getByRole('listitem')).toHaveText([
      /^Getting started.*Start$/,
      /^What’s new in 2027.*Start$/,
      /^My clouds.*Start$/,
      ...pieces.map(([title]) => new RegExp(`^${title}Start$`)),
    ]);
    // The reader's tours have nothing to show in the library.
    await expect(list.getByRole('button', { name: 'Start: The reader' })).toHaveCount(0);
    await expect(list.getByRole('region', { name: 'My clouds' })).toBeVisible();
    await list.getByRole('button', { name: 'Close' }).click();

    for (const [title, cards] of pieces) {
      await startFromList(page, title);
      expect(await walk(page), title).toEqual(cards);
    }
    const after = await openToursFromAccountMenu(page);
    for (const [title] of pieces) await expect(after.getByRole('listitem').filter({ hasText: title }).getByRole('img', { name: 'Seen' })).toBeVisible();
    await after.getByRole('button', { name: 'Close' }).click();

    await startFromList(page, 'My clouds');
    expect(await walk(page)).toEqual(tour);
  });
}

test('as a student: "Getting started" from the offer, with its detour, opens the book', async ({ page, control }) => {
  await openLibrary(page, control, SAM);
  await expect(offer(page)).toContainText('Pick one: the other is there later');
  await expect(helpTab(page)).toBeHidden();
  await offer(page).getByRole('button', { name: /^Getting started/ }).click();
  await expect(offer(page)).toHaveCount(0);
  expect(await cardTitle(page)).toBe('Welcome');
  await forward(page).click();
  await expect(heading(page)).toHaveText('Step 2 of 14: My clouds');

  await card(page).getByRole('button', { name: 'More about clouds' }).click();
  const detour: string[] = [];
  for (;;) {
    await expect(card(page).getByText('My clouds', { exact: true })).toBeVisible();
    detour.push(await cardTitle(page));
    const place = await card(page).locator('[aria-hidden] span').textContent();
    expect(place).toBe(`${detour.length} of 5`);
    const next = forward(page);
    if ((await next.textContent()) === 'Back to the tour') {
      await next.click();
      break;
    }
    const shown = await heading(page).textContent();
    await next.click();
    await expect(heading(page)).not.toHaveText(shown!);
  }
  expect(detour).toEqual(['Show or hide content', 'Refresh', 'Reorder', 'Collapse all', 'Wrap tiles']);
  await expect(heading(page)).toHaveText('Step 3 of 14: Open a book');

  const rest = await walk(page, async (title) => {
    if (title === 'End of ‘Getting started’') await expect(page).toHaveURL(/\/read\/[^/]+\/[^/]+$/);
  });
  expect(rest).toEqual([
    'Open a book',
    'About a book',
    'Find a book or cloud',
    'Your account',
    'Open a book',
    'Toolbars',
    'Back button',
    'Page navigator',
    'Highlight anything',
    'Notebook',
    'Immersive Reader',
    'End of ‘Getting started’',
  ]);
  // "Open a book" named the tour's book and opened it.
  await expect(page.locator('[data-pagenumber="1"] .textLayer')).toBeVisible();
});

test('as a teacher: the cards sit beside their targets inside the window, on a desktop and on a phone', async ({ page, control, browser }) => {
  const phone = await (browser as Browser).newPage();
  for (const [tab, viewport] of [
    [page, DESKTOP],
    [phone, PHONE],
  ] as const) {
    await openLibrary(tab, control, TESSA, { viewport });
    await startFromList(tab, 'My clouds');
    await walk(tab, async (title) => {
      const box = (await card(tab).boundingBox())!;
      const bottom = box.y + box.height;
      // Half a pixel either way for the layout's fractions, as on the other two sides.
      expect(box.x, title).toBeGreaterThanOrEqual(16 - 0.5);
      expect(box.y, title).toBeGreaterThanOrEqual(16 - 0.5);
      expect(box.x + box.width, title).toBeLessThanOrEqual(viewport.width - 16 + 0.5);
      expect(bottom, title).toBeLessThanOrEqual(viewport.height - 16 + 0.5);
      const cutOut = await tab.evaluate(() => {
        const box = document.querySelector('[data-tour-ui] > [aria-hidden][style*="200vmax"]')?.getBoundingClientRect();
        return box && { top: box.top, bottom: box.bottom, left: box.left, right: box.right };
      });
      if (!cutOut) return;
      if (viewport === PHONE) {
        // Docked along the bottom or the top edge, centred.
        expect(Math.abs(box.x + box.width / 2 - viewport.width / 2), title).toBeLessThanOrEqual(1);
        expect(Math.abs(box.y - 16) <= 1 || Math.abs(bottom - (viewport.height - 16)) <= 1, title).toBe(true);
        return;
      }
      const overlaps = box.x < cutOut.right && box.x + box.width > cutOut.left && box.y < cutOut.bottom && bottom > cutOut.top;
      // Only a card with no room on any side lies over its target, along the bottom edge.
      if (overlaps) expect(Math.abs(bottom - (viewport.height - 16)), title).toBeLessThanOrEqual(1);
      else expect(Math.min(Math.abs(box.y - cutOut.bottom), Math.abs(bottom - cutOut.top), Math.abs(box.x - cutOut.right), Math.abs(box.x + box.width - cutOut.left)), title).toBeLessThanOrEqual(12.5);
    });
  }
  await phone.close();

  // The search's card on a desktop: below the field, centred on it, 12 px from the cut-out 8 px around it.
  await startFromList(page, 'Search');
  const field = (await page.locator('[data-tour~="library.search"]').boundingBox())!;
  const box = (await card(page).boundingBox())!;
  expect(Math.abs(box.y - (field.y + field.height + 8 + 12))).toBeLessThanOrEqual(1);
  expect(Math.abs(box.x + box.width / 2 - (field.x + field.width / 2))).toBeLessThanOrEqual(1);
  // A card of a run of one: no progress, no "End tour", and Done.
  await expect(card(page).getByRole('button')).toHaveText(['', 'Done']);
  await expect(card(page).getByText('1 of 1', { exact: true })).toHaveCount(0);
});

test('as a student: Tab stays in the card, the arrows go on and back, Escape ends, and "Just a moment…" shows while an answer is held', async ({ page, control }) => {
  let hold = true;
  let release!: () => void;
  const released = new Promise<void>((done) => (release = done));
  await openLibrary(page, control, AVA, {
    listed: false,
    onExchange: async ({ url, body }) => {
      if (hold && url.pathname === '/api/lmf/v14/get/all' && JSON.parse(body?.toString('utf8') ?? '{}').appStateOpts?.get) await released;
    },
  });
  // The saved layout is on its way: the library waits for it (at most 4 s) before showing the clouds,
  // so the tour's first card waits too.
  await expect(page.getByRole('status', { name: 'Loading your clouds' })).toBeVisible();
  await helpTab(page).click();
  await page.getByRole('menuitem', { name: 'Tour of My clouds' }).click();
  await expect(page.locator('[data-tour-ui]').first()).toBeAttached();
  await expect(page.getByText('Just a moment…')).toHaveCount(0);
  await page.clock.fastForward(1_200);
  await expect(page.getByText('Just a moment…')).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);

  hold = false;
  release();
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await notNow(page);
  await helpTab(page).click();
  await page.getByRole('menuitem', { name: 'Tour of My clouds' }).click();
  await expect(heading(page)).toHaveText('Step 1 of 11: My clouds');
  await expect(card(page)).toBeFocused();
  const buttons = card(page).getByRole('button');
  await expect(buttons).toHaveText(['', 'End tour', 'Next']);
  await page.keyboard.press('Tab');
  await expect(buttons.nth(0)).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(buttons.nth(2)).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(buttons.nth(0)).toBeFocused();
  await page.keyboard.press('ArrowRight');
  await expect(heading(page)).toHaveText('Step 2 of 11: Show or hide content');
  await page.keyboard.press('ArrowRight');
  await expect(heading(page)).toHaveText('Step 3 of 11: Open a book');
  await page.keyboard.press('ArrowLeft');
  await expect(heading(page)).toHaveText('Step 2 of 11: Show or hide content');
  // Presses on the dimmed page go nowhere, and focus put on the page comes back to the card.
  await page.mouse.click(640, 780);
  await expect(card(page)).toBeVisible();
  await page.getByRole('searchbox', { name: 'Search clouds and content' }).focus();
  await expect(card(page)).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);
  // Focus goes back to where it was when the tour started.
  await expect(helpTab(page)).toBeFocused();
});

test('as a student: a step whose target is missing is passed over after 800 ms, and looked at again on Back', async ({ page, control }) => {
  await openLibrary(page, control, SAM);
  await notNow(page);
  await startFromList(page, 'My clouds');
  const hide = (hidden: boolean) =>
    page.evaluate((hidden) => {
      (document.querySelector('[data-tour~="library.layout"]') as HTMLElement).style.display = hidden ? 'none' : '';
    }, hidden);
  for (let step = 1; step < 8; step++) {
    await forward(page).click();
    await expect(heading(page)).toHaveText(new RegExp(`^Step ${step + 1} of`));
  }
  await expect(heading(page)).toHaveText('Step 8 of 11: Find a book or cloud');
  await hide(true);
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1_000);
  await forward(page).click();
  await page.clock.runFor(790);
  await expect(card(page)).toHaveCount(0);
  await page.clock.runFor(60);
  await page.clock.resume();
  await expect(heading(page)).toHaveText('Step 9 of 10: Your account');
  await hide(false);
  await card(page).getByRole('button', { name: 'Back' }).click();
  await expect(heading(page)).toHaveText('Step 9 of 11: Wrap tiles');
});

test('as a student: leaving the clouds pauses the tour, coming back offers to carry on', async ({ page, control }) => {
  await openLibrary(page, control, SAM);
  await notNow(page);
  // A book first, so the browser's Forward can leave the clouds while a card shows.
  await page.getByRole('button', { name: 'Field Notes on Weather', exact: true }).click();
  await expect(page).toHaveURL(/\/read\//);
  await page.goBack();
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await startFromList(page, 'Books');
  await expect(heading(page)).toHaveText('Step 1 of 2: Open a book');

  await page.goForward();
  const pill = page.locator('[data-tour-paused]');
  await expect(pill).toHaveText(/^The tour is paused\. Go back to your clouds to carry on\./);
  await expect(pill.getByRole('button', { name: 'Carry on with the tour' })).toHaveCount(0);
  await helpTab(page).click();
  // The book is a PDF: its own tour is offered beside the paused one.
  await expect(page.getByRole('menuitem')).toHaveText(['End the paused tour', 'Tour of the reader', 'All tours…']);
  await page.keyboard.press('Escape');

  await page.goBack();
  await expect(pill).toHaveText(/^The tour is paused\./);
  await helpTab(page).click();
  await expect(page.getByRole('menuitem')).toHaveText(['Carry on with the tour', 'End the paused tour', 'Tour of My clouds', 'All tours…']);
  await page.getByRole('menuitem', { name: 'Carry on with the tour' }).click();
  await expect(heading(page)).toHaveText('Step 1 of 2: Open a book');

  // Ended from the pill: the piece counts as seen, dismissed.
  await page.goForward();
  await pill.getByRole('button', { name: 'End tour' }).click();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);
  await page.goBack();
  const list = await openToursFromAccountMenu(page);
  await expect(list.getByRole('listitem').filter({ hasText: 'Books' }).getByRole('img', { name: 'Seen' })).toBeVisible();
});

test('as a teacher: progress made in one browser is seen in another', async ({ page, control, browser }) => {
  await openLibrary(page, control, TESSA);
  await startFromList(page, 'Search');
  await walk(page);
  await expect.poll(async () => (await tourWrites(control)).length).toBeGreaterThan(0);

  const elsewhere = await (browser as Browser).newContext();
  const other = await elsewhere.newPage();
  await openLibrary(other, control, TESSA);
  const list = await openToursFromAccountMenu(other);
  await expect(list.getByRole('listitem').filter({ hasText: 'Search' }).getByRole('img', { name: 'Seen' })).toBeVisible();
  await expect(list.getByRole('img', { name: 'Seen' })).toHaveCount(1);
  await elsewhere.close();
  // The library and the tours share one read of the app states in each browser.
  const reads = await control.requests({ service: 'api', method: 'POST', path: '/api/lmf/v14/get/all' });
  expect(reads.filter((read) => JSON.parse(read.body ?? '{}').appStateOpts?.get)).toHaveLength(2);
});

test('as a student: "Not now" holds for the browser tab only; "Don\'t show again" is kept on the server', async ({ page, control, browser }) => {
  await openLibrary(page, control, SAM);
  await notNow(page);
  await page.reload();
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await expect(helpTab(page)).toBeVisible();
  await expect(offer(page)).toHaveCount(0);

  const tab = await (browser as Browser).newContext();
  const second = await tab.newPage();
  await openLibrary(second, control, SAM);
  await offer(second).getByRole('button', { name: "Don't show again" }).click();
  await expect(offer(second)).toHaveCount(0);
  await expect.poll(async () => (await tourWrites(control)).map((write) => JSON.parse(write.body!)[0].state.offer?.answer)).toEqual(['never']);
  await tab.close();

  // A new tab of the first browser sees the answer too.
  const third = await page.context().newPage();
  await openLibrary(third, control, SAM);
  await expect(helpTab(third)).toBeVisible();
  await expect(offer(third)).toHaveCount(0);
});

test('as a student: a tour dismissed offline is pushed once the page is back online', async ({ page, control }) => {
  await openLibrary(page, control, SAM);
  await notNow(page);
  expect(await tourWrites(control)).toHaveLength(0);

  await control.stopService('accounts');
  await control.script({ service: 'api', path: '/api/lmf/v14/get/all', drop: true });
  await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
  await expect(page.getByTestId('offline-pill')).toBeVisible();

  await startFromList(page, 'Search');
  await expect(heading(page)).toHaveText('Step 1 of 1: Find a book or cloud');
  await card(page).getByRole('button', { name: 'End the tour' }).click();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);
  await page.clock.runFor(2_000);
  expect(await tourWrites(control)).toHaveLength(0);

  await control.startService('accounts');
  await control.reset();
  await page.getByRole('button', { name: 'Check connection and refresh' }).click();
  await expect(page.getByTestId('offline-pill')).toHaveCount(0);
  await expect.poll(async () => (await tourWrites(control)).length).toBe(1);
  const [write] = await tourWrites(control);
  expect(JSON.parse(write!.body!)[0].state.pieces['library.search']).toEqual({ version: 1, dismissed: expect.any(String) });
  await page.clock.runFor(5_000);
  expect(await tourWrites(control)).toHaveLength(1);
});

test('as a student: a run reports its events, and gives the focus back where it was', async ({ page, control }) => {
  await openLibrary(page, control, SAM, { settings: { KEEP_EVENTS: '1' } });
  await notNow(page);
  await helpTab(page).click();
  await page.getByRole('menuitem', { name: 'Tour of My clouds' }).click();
  await expect(heading(page)).toHaveText('Step 1 of 11: My clouds');
  await forward(page).click();
  await expect(heading(page)).toHaveText('Step 2 of 11: Show or hide content');
  await card(page).getByRole('button', { name: 'End tour' }).click();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);
  await expect(helpTab(page)).toBeFocused();

  await startFromList(page, 'Search');
  await forward(page).click();
  await expect(page.locator('[data-tour-ui]')).toHaveCount(0);

  const events = await page.evaluate(() => (window as { __LMF_EVENTS__?: Array<{ event: string; properties?: Record<string, unknown> }> }).__LMF_EVENTS__ ?? []);
  expect(events.filter(({ event }) => event.startsWith('Webapp/Tour'))).toEqual([
    { event: 'Webapp/TourStarted', properties: { tour: 'library', steps: 11 } },
    { event: 'Webapp/TourStepShown', properties: { tour: 'library', step: 'library.cloud:cloud', index: 0 } },
    { event: 'Webapp/TourStepShown', properties: { tour: 'library', step: 'library.cloud:fold', index: 1 } },
    { event: 'Webapp/TourDismissed', properties: { tour: 'library', step: 'library.cloud:fold', index: 1 } },
    { event: 'Webapp/TourStarted', properties: { tour: 'library.search', steps: 1 } },
    { event: 'Webapp/TourStepShown', properties: { tour: 'library.search', step: 'library.search:search', index: 0 } },
    { event: 'Webapp/TourFinished', properties: { tour: 'library.search' } },
  ]);
});

test('as a teacher: every library target a tour may point at is on the page', async ({ page, control }) => {
  await openLibrary(page, control, TESSA);
  const found = await page.evaluate(
    (names) => names.filter((name) => [...document.querySelectorAll(`[data-tour~="${name}"]`)].some((element) => element.getBoundingClientRect().width > 0)),
    [...libraryTourTargets],
  );
  expect(found).toEqual([...libraryTourTargets]);
});
