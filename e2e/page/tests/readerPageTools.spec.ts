// The reader's tools that need a signed-in user, at a book's route: the link to the page, bookmarks (and
// a refused one), the contents, the address following the place read, and a note link whose note is gone.
import type { Page } from '@playwright/test';
import { expect, test, type ServersClient } from '../harness/fixtures';
import { centredPage } from '../harness/pdfGrid';
import { addOwnBook, startSignedIn, withNativeHttp, withShellDouble, withShellDownloads, type ShellDoubleHandle } from '../harness/session';

// Noah's own items: no other test counts his books or bookmarks.
const NOAH = 'noah.kim@riverbend.example';

async function openSample(page: Page, servers: ServersClient, request: Parameters<typeof addOwnBook>[0], query = '') {
  const bookId = await addOwnBook(request, servers, NOAH, 'reader-sample.pdf', `Tools Sample ${test.info().testId}`);
  const shell = await withShellDouble(page);
  await withNativeHttp(page);
  await withShellDownloads(page);
  await startSignedIn(page, servers, NOAH);
  await page.goto(`/read/own/${bookId}${query}`);
  await expect(page.locator('[data-pagenumber="1"], [data-pagenumber="3"]').first().locator('.textLayer')).toContainText('Page', { timeout: 20_000 });
  return { bookId, shell };
}

const toast = (page: Page, text: string | RegExp) => page.locator('#centered-toast-root').getByText(text);

test.describe('the reader\'s tools at a book\'s route', () => {
  test('copies the link to the page shown, an address of the web application', async ({ page, servers, request, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const { bookId } = await openSample(page, servers, request, '?p=4');
    await expect.poll(() => centredPage(page)).toBe(4);
    await page.getByRole('button', { name: 'Copy link to this page' }).click();
    await expect(toast(page, 'Link to page 1 copied')).toBeVisible();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied).toBe(`https://app.lumenleaf.example/read/own/${bookId}?p=4`);
  });

  test('bookmarks the page with a note, goes back to it from the sheet, keeps it on "Keep", deletes it, and tells of a refused one', async ({ page, servers, request }) => {
    const { bookId } = await openSample(page, servers, request, '?p=5');
    await expect.poll(() => centredPage(page)).toBe(5);
    await page.getByRole('button', { name: 'Bookmarks', exact: true }).click();
    const sheet = page.getByRole('dialog', { name: 'Bookmarks' });
    await expect(sheet.getByRole('status')).toHaveText("No bookmarks yet. Press + to bookmark the page you're on.");
    await sheet.getByRole('button', { name: 'Bookmark this page' }).click();
    const form = page.getByRole('dialog', { name: 'Bookmark page 5' });
    await form.getByRole('textbox', { name: 'Note' }).fill('The dam');
    await form.getByRole('button', { name: 'Save' }).click();
    await expect(toast(page, 'Bookmark added on page 5!')).toBeVisible();
    const row = sheet.getByRole('button', { name: 'Go to page 5: The dam' });
    await expect(row).toBeVisible();
    const [sent] = await servers.requests({ service: 'api', method: 'POST', path: '/api/v14/add/bookmark' }).then((all) => all.filter((r) => r.body?.includes(bookId)));
    expect(JSON.parse(sent!.body!)).toMatchObject({ id: expect.stringMatching(/^[0-9a-f]{24}$/), bookId, location: '5', text: 'The dam', version: '2', deleted: false, cloudIds: ['own'] });

    await page.getByRole('button', { name: 'Close Bookmarks' }).click();
    await page.keyboard.press('Control+ArrowRight');
    await page.keyboard.press('Control+ArrowRight');
    await expect.poll(() => centredPage(page)).toBe(7);
    await page.getByRole('button', { name: 'Bookmarks', exact: true }).click();
    await row.click();
    await expect(sheet).toHaveCount(0);
    await expect.poll(() => centredPage(page)).toBe(5);

    await page.getByRole('button', { name: 'Bookmarks', exact: true }).click();
    await sheet.getByRole('button', { name: 'Delete the bookmark on page 5' }).click();
    await expect(sheet.getByRole('button', { name: 'Keep' })).toBeFocused();
    await sheet.getByRole('button', { name: 'Keep' }).click();
    await expect(row).toBeVisible();
    await sheet.getByRole('button', { name: 'Delete the bookmark on page 5' }).click();
    await sheet.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect(sheet.getByRole('status')).toBeVisible();
    await expect.poll(async () => (await servers.requests({ service: 'api', method: 'DELETE', path: '/api/v14/delete/bookmark' })).some((r) => r.query.id === JSON.parse(sent!.body!).id)).toBe(true);

    // The server refuses the next one: no "added" toast, the reason instead, and no row.
    await servers.script({ service: 'api', method: 'POST', path: '/api/v14/add/bookmark', status: 403, body: { error: 'Bookmarks are closed for this book' }, times: 1 });
    await sheet.getByRole('button', { name: 'Bookmark this page' }).click();
    await page.getByRole('dialog', { name: 'Bookmark page 5' }).getByRole('button', { name: 'Save' }).click();
    await expect(toast(page, 'Bookmark not saved: Bookmarks are closed for this book')).toBeVisible();
    await expect(toast(page, /Bookmark added/)).toHaveCount(0);
    await expect(sheet.getByRole('status')).toBeVisible();
  });

  test('the contents lead to a chapter, and the sheet closes', async ({ page, servers, request }) => {
    await openSample(page, servers, request);
    await page.getByRole('button', { name: 'Table of contents' }).click();
    const sheet = page.getByRole('dialog', { name: 'Table of contents' });
    await expect(sheet.getByRole('button', { name: 'Part Two' })).toBeVisible();
    await sheet.getByRole('button', { name: 'Chapter 3' }).click();
    await expect(sheet).toHaveCount(0);
    await expect.poll(() => centredPage(page)).toBe(10);
  });

  test('the address follows the place read without new history entries, follows a link to another place and Back', async ({ page, servers, request }) => {
    const { bookId, shell } = await openSample(page, servers, request, '?p=3');
    await expect.poll(() => centredPage(page)).toBe(3);
    const entries = await page.evaluate(() => history.length);
    await page.keyboard.press('Control+ArrowRight');
    await expect(page).toHaveURL(new RegExp(`/read/own/${bookId}\\?p=4$`));
    expect(await page.evaluate(() => history.length)).toBe(entries);

    await followLink(shell, `lumenleaf:///read/own/${bookId}?p=9`);
    await expect.poll(() => centredPage(page)).toBe(9);
    await expect(page).toHaveURL(/\?p=9$/);
    await page.goBack();
    await expect(page).toHaveURL(/\?p=4$/);
    await expect.poll(() => centredPage(page)).toBe(4);
  });

  test('a link to a note that is gone fetches the changes once and says so once', async ({ page, servers, request }) => {
    const { bookId, shell } = await openSample(page, servers, request);
    const gone = 'ffffffffffffffffffffff01';
    const deltas = async () => (await servers.requests({ service: 'api', path: '/api/v14/delta/annotations' })).length;
    const before = await deltas();
    await followLink(shell, `lumenleaf:///read/own/${bookId}?p=2&note=${gone}`);
    await expect(toast(page, 'That note isn’t available any more. It may have been deleted or made private.')).toBeVisible();
    expect(await deltas()).toBe(before + 1);
    await expect.poll(() => centredPage(page)).toBe(2);
    await expect(toast(page, /That note isn’t available/)).toHaveCount(0, { timeout: 6_000 });
    await followLink(shell, `lumenleaf:///read/own/${bookId}?p=3&note=${gone}`);
    await expect.poll(() => centredPage(page)).toBe(3);
    await page.waitForTimeout(1_000);
    await expect(toast(page, /That note isn’t available/)).toHaveCount(0);
  });
});

/** A reader link opened from outside while the program runs, as the shell hands it over. */
function followLink(shell: ShellDoubleHandle, link: string) {
  return shell.emit('reader-deep-link', link);
}
