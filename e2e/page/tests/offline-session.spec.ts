// The offline session: a user whose token expired while the accounts server cannot be reached keeps
// working, and is renewed without any sign-in once the server is back. These tests stop the accounts
// server, so they run against servers of their own.
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { startSignedIn, withShellDouble } from '../harness/session';

const NOAH = 'noah.kim@riverbend.example';
const own = serversOfTheirOwn();

test('starts offline from the stored user with the accounts server stopped, and renews once it is back', async ({ page }) => {
  const servers = own.control;
  await withShellDouble(page);
  const anHourAgo = Math.floor(Date.now() / 1000) - 3600;
  await startSignedIn(page, servers, NOAH, { expiresAt: anHourAgo });
  await servers.stopService('accounts');

  await page.goto(`${own.urls.page}/`);
  await expect(page.getByTestId('signed-in-user')).toHaveText('Noah Kim');
  const dialog = page.getByRole('alertdialog', { name: 'Your session has expired.' });
  await expect(dialog).toBeVisible();
  await dialog.getByRole('button', { name: 'Continue working' }).click();
  await expect(dialog).toBeHidden();

  await servers.startService('accounts');
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  const key = `oidc.user:${own.urls.accounts}:lumenleaf-native`;
  await expect
    .poll(async () => (await page.evaluate((k) => JSON.parse(localStorage.getItem(k)!).expires_at as number, key)) > Date.now() / 1000)
    .toBe(true);
  await expect(dialog).toBeHidden();
  await expect(page.getByTestId('signed-in-user')).toHaveText('Noah Kim');
  expect(await servers.accountsStats(NOAH)).toMatchObject({ refreshGrants: 1, refreshReuse: 0 });
});
