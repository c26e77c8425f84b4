// Cloud editing in the library against the local servers, as a teacher and a student: New cloud and who
// is offered it, creating a cloud (what is sent, where it shows), a refused edit, the Cancel guard, the
// delete, and two admins editing the same cloud without undoing each other's change. The clouds change,
// so these tests run against servers of their own.
import { demoId } from '@lumenleaf/servers';
import type { Browser, Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const TESSA = 'tessa.morgan@riverbend.example';
const ALEX = 'alex.rivera@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const ENGLISH = 'Year 9 English';
const userId = (email: string) => demoId(`user:${email}`);

/** What these tests reach of the store through `window.__LMF_STORE__`. */
interface StoreWindow {
  __LMF_STORE__: {
    store: { getState(): { CloudsState: { clouds: Record<string, { members: string[] }> } }; dispatch(action: unknown): Promise<unknown> };
    actions: {
      homeSettingsActions: { updateHomeSettings(change: object): unknown };
      applicationActions: { asyncActions: { getDeltaAll(args: object): unknown } };
    };
  };
}

const own = serversOfTheirOwn({ resetEach: true });
const servers = own.control;

/** The page inside the shell double, signed in, on the library. */
async function openLibrary(page: Page, email: string) {
  await withShellDouble(page);
  await withNativeHttp(page);
  await page.addInitScript(() => {
    window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, EXPOSE_STORE: '1' };
  });
  await startSignedIn(page, servers, email);
  await page.goto(`${own.urls.page}/`);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
}

const card = (page: Page, name: string) => page.getByRole('region', { name, exact: true });
/** The card also while a dialog hides the page from the accessibility tree. */
const cardUnder = (page: Page, name: string) => page.locator(`section[data-cloud-id][aria-label="${name}"]`);
const dialog = (page: Page, name: string) => page.getByRole('dialog', { name });
const newCloud = (page: Page) => page.getByRole('button', { name: 'Create cloud' });
const notice = (page: Page) => page.locator('#centered-toast-root').getByRole('alert');
const cloudWrites = (path: string) => servers.requests({ service: 'api', path });
const bodyOf = (logged: { body?: string }) => JSON.parse(logged.body ?? 'null') as Record<string, unknown>;

async function openEdit(page: Page, name: string) {
  await page.getByRole('button', { name: `Actions for ${name}` }).click();
  await page.getByRole('menuitem', { name: 'Edit' }).click();
  const edit = dialog(page, 'Edit Cloud');
  await expect(edit.getByRole('textbox', { name: 'Title' })).toHaveValue(name);
  return edit;
}

test('a student is offered neither New cloud nor a cloud\'s actions', async ({ page }) => {
  await openLibrary(page, SAM);
  await expect(card(page, ENGLISH)).toBeVisible();
  await expect(newCloud(page)).toHaveCount(0);
  await expect(page.getByRole('button', { name: /^Actions for/ })).toHaveCount(0);
});

test('New cloud waits while offline and in reorder mode; the actions menu steps aside keeping its room', async ({ page }) => {
  await openLibrary(page, TESSA);
  await expect(newCloud(page)).toBeEnabled();
  await expect(newCloud(page)).toHaveText('New cloud');
  // Found by its name also while it is out of the accessibility tree.
  const menu = cardUnder(page, ENGLISH).locator(`button[aria-label="Actions for ${ENGLISH}"]`);
  const offset = async () => {
    const [box, heading] = [(await menu.boundingBox())!, (await cardUnder(page, ENGLISH).boundingBox())!];
    return { top: box.y - heading.y, right: heading.x + heading.width - box.x, width: box.width, height: box.height };
  };
  const before = await offset();

  await page.getByRole('button', { name: 'Reorder' }).click();
  await expect(newCloud(page)).toBeDisabled();
  await expect(page.getByRole('button', { name: `Actions for ${ENGLISH}` })).toHaveCount(0);
  await expect(menu).toHaveCSS('visibility', 'hidden');
  expect(await offset()).toEqual(before);
  await page.getByRole('button', { name: 'Done' }).click();
  await expect(newCloud(page)).toBeEnabled();

  await page.evaluate(() => window.dispatchEvent(new Event('offline')));
  await expect(page.getByTestId('offline-pill')).toBeVisible();
  await expect(newCloud(page)).toBeDisabled();
});

test('creates "  Maths\\t7A " as the cloud "Maths 7A", shown and opened at once, and says empty clouds are visible again', async ({ page }) => {
  await openLibrary(page, TESSA);
  await page.evaluate(() => {
    const { store, actions } = (window as unknown as StoreWindow).__LMF_STORE__;
    void store.dispatch(actions.homeSettingsActions.updateHomeSettings({ hideEmptyClouds: true }));
  });
  await newCloud(page).click();
  const create = dialog(page, 'Create cloud');
  const title = create.getByRole('textbox', { name: 'Title' });
  const save = create.getByRole('button', { name: 'Save' });
  await expect(title).toHaveAttribute('placeholder', 'Name *');
  await expect(save).toBeDisabled();
  await expect(page.locator('button[title="Create cloud"]')).toBeDisabled();

  await title.fill('My Purchases 2');
  await expect(create.getByText('My Purchases and My Interactive Logins are reserved names and cannot be used')).toBeVisible();
  await expect(save).toBeDisabled();
  await title.fill('  Maths\t7A ');
  await create.getByRole('textbox', { name: 'Description' }).fill(' Algebra and geometry ');
  // The teacher's own row: listed first, faded, and fixed.
  const me = create.getByRole('listitem', { name: 'Tessa Morgan' });
  await expect(me).toContainText('Tessa Morgan (you)');
  await expect(me.getByRole('checkbox', { name: 'Admin' })).toBeDisabled();
  await expect(me.getByRole('button', { name: 'Remove Tessa Morgan' })).toBeDisabled();

  await create.getByRole('button', { name: 'Add Member' }).click();
  const panel = create.getByRole('region', { name: 'Add Member' });
  await panel.getByRole('searchbox', { name: 'Search people' }).fill('patel');
  await panel.getByRole('button', { name: /Ava Patel/ }).click();
  await panel.getByRole('searchbox', { name: 'Search people' }).fill('');
  // Ava is a member now, so only the others are offered.
  await expect(panel.getByRole('button', { name: /Ava Patel/ })).toHaveCount(0);
  await expect(panel.getByRole('button')).toHaveCount(3);
  for (const name of ['Alex Rivera', 'Sam Lee', 'Noah Kim']) await expect(panel.getByRole('button', { name })).toBeVisible();
  await create.getByRole('listitem', { name: 'Ava Patel' }).getByRole('checkbox', { name: 'Admin' }).check();
  await create.getByRole('switch', { name: 'Members Can Add Content' }).check();
  await save.click();

  await expect(create).toHaveCount(0);
  const [sent] = await cloudWrites('/api/v14/add/cloud');
  expect(bodyOf(sent!)).toEqual({
    name: 'Maths 7A',
    description: 'Algebra and geometry',
    addBookAdminOnly: false,
    members: [userId(TESSA), userId('ava.patel@riverbend.example')],
    admins: [userId(TESSA), userId('ava.patel@riverbend.example')],
    books: [],
  });
  // The new, empty cloud is on the page and in view, with the notice that empty clouds show again.
  await expect(card(page, 'Maths 7A')).toBeInViewport();
  await expect(notice(page).getByRole('heading', { name: 'Empty Clouds are now visible' })).toBeVisible();
  await expect(notice(page)).toContainText("Hide them again via 'Settings > Hide Empty Clouds'");
});

test('an edit the server refuses keeps the dialog and its values, and says so', async ({ page }) => {
  await openLibrary(page, TESSA);
  const edit = await openEdit(page, ENGLISH);
  await servers.script({ service: 'api', method: 'PUT', path: '/api/v14/update/cloud', status: 200, body: { result: null, error: 'You are not allowed to edit this cloud' }, times: 1 });
  await edit.getByRole('textbox', { name: 'Title' }).fill('Year 9 English and Drama');
  await edit.getByRole('button', { name: 'Save' }).click();
  await expect(edit.getByRole('alert')).toHaveText('Failed to create or update cloud. Please try again.');
  await expect(edit.getByRole('textbox', { name: 'Title' })).toHaveValue('Year 9 English and Drama');
  await expect(cardUnder(page, ENGLISH)).toBeVisible();

  await edit.getByRole('button', { name: 'Save' }).click();
  await expect(edit).toHaveCount(0);
  await expect(card(page, 'Year 9 English and Drama')).toBeVisible();
});

test('Cancel asks first while the form holds changes; Back keeps them, Cancel drops them', async ({ page }) => {
  await openLibrary(page, TESSA);
  let edit = await openEdit(page, ENGLISH);
  // Without changes Cancel closes at once.
  await edit.getByRole('button', { name: 'Cancel' }).click();
  await expect(edit).toHaveCount(0);

  edit = await openEdit(page, ENGLISH);
  await edit.getByRole('listitem', { name: 'Sam Lee' }).getByRole('button', { name: 'Remove Sam Lee' }).click();
  await edit.getByRole('button', { name: 'Cancel' }).click();
  const ask = page.getByRole('alertdialog', { name: "You have unsaved changes. Are you sure you'd like to cancel?" });
  await ask.getByRole('button', { name: 'Back' }).click();
  await expect(ask).toHaveCount(0);
  await expect(edit.getByRole('listitem', { name: 'Sam Lee' })).toHaveCount(0);
  // Escape is a Cancel too.
  await page.keyboard.press('Escape');
  await ask.getByRole('button', { name: 'Cancel' }).click();
  await expect(edit).toHaveCount(0);
  expect(await cloudWrites('/api/v14/update/cloud')).toEqual([]);

  edit = await openEdit(page, ENGLISH);
  await expect(edit.getByRole('listitem', { name: 'Sam Lee' })).toBeVisible();
});

test('deletes a cloud after asking; the card and its dialog go', async ({ page }) => {
  await openLibrary(page, TESSA);
  const edit = await openEdit(page, ENGLISH);
  await edit.getByRole('button', { name: 'Delete' }).click();
  const ask = page.getByRole('alertdialog', { name: 'All information about this cloud will be lost. Are you sure you want to delete it?' });
  await ask.getByRole('button', { name: 'Back' }).click();
  await expect(cardUnder(page, ENGLISH)).toBeVisible();
  await edit.getByRole('button', { name: 'Delete' }).click();
  await ask.getByRole('button', { name: 'Delete' }).click();
  await expect(edit).toHaveCount(0);
  await expect(card(page, ENGLISH)).toHaveCount(0);
  expect((await cloudWrites('/api/v14/delete/cloud')).map((logged) => logged.query)).toEqual([{ cloudId: demoId(`cloud:${ENGLISH}`) }]);
});

test('two admins: one takes a member out; after the other\'s next delta poll her rename keeps the member out', async ({ page, browser }) => {
  await openLibrary(page, TESSA);
  const other = await (browser as Browser).newPage();
  await openLibrary(other, ALEX);

  // Alex opens the dialog first, then Tessa takes Sam out.
  const hers = await openEdit(other, ENGLISH);
  await expect(hers.getByRole('listitem', { name: 'Sam Lee' })).toBeVisible();
  const mine = await openEdit(page, ENGLISH);
  await mine.getByRole('button', { name: 'Remove Sam Lee' }).click();
  await mine.getByRole('button', { name: 'Save' }).click();
  await expect(mine).toHaveCount(0);

  // Alex's next poll brings the change into her store, under the open dialog.
  await other.evaluate(async () => {
    const { store, actions } = (window as unknown as StoreWindow).__LMF_STORE__;
    await store.dispatch(actions.applicationActions.asyncActions.getDeltaAll({}));
  });
  const membersOfEnglish = (id: string) => (window as unknown as StoreWindow).__LMF_STORE__.store.getState().CloudsState.clouds[id]!.members.length;
  await expect.poll(() => other.evaluate(membersOfEnglish, demoId(`cloud:${ENGLISH}`))).toBe(4);
  await hers.getByRole('textbox', { name: 'Title' }).fill('Year 9 English and Drama');
  await hers.getByRole('button', { name: 'Save' }).click();
  await expect(hers).toHaveCount(0);

  const writes = await cloudWrites('/api/v14/update/cloud');
  expect(writes).toHaveLength(2);
  expect(bodyOf(writes[1]!)).toMatchObject({ name: 'Year 9 English and Drama' });
  expect(bodyOf(writes[1]!).members).not.toContain(userId(SAM));
  await page.getByRole('button', { name: 'Refresh clouds and content' }).click();
  await expect(card(page, 'Year 9 English and Drama')).toContainText('4 members');
  await other.close();
});
