// Signing in, staying signed in and signing out, as a user of the desktop program meets it: the page
// runs with the shell double, and the accounts server's pages open in a "system browser".
import { expect, test } from '../harness/fixtures';
import { startSignedIn, SystemBrowser, withNativeHttp, withShellDouble, type NativeHttpExchange } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';

const storedUserKey = (servers: { url(name: string): string }) => `oidc.user:${servers.url('accounts')}:lumenleaf-native`;

test('a new user signs in through the system browser and stays signed in across a restart', async ({ page, browser, servers }) => {
  const shell = await withShellDouble(page);
  const systemBrowser = await SystemBrowser.open(browser);
  const activities: NativeHttpExchange[] = [];
  await withNativeHttp(page, (exchange) => {
    if (exchange.url.pathname === '/api/v14/user_activity') activities.push(exchange);
  });
  await page.goto('/');

  const authorization = new URL(await shell.nextOpened());
  expect(`${authorization.origin}${authorization.pathname}`).toBe(`${servers.url('accounts')}/auth`);
  expect(Object.fromEntries(authorization.searchParams)).toMatchObject({
    client_id: 'lumenleaf-native',
    redirect_uri: 'com.lumenleaf.nativeapp://app/authentication/callback',
    response_type: 'code',
    scope: 'openid profile email offline_access',
    code_challenge_method: 'S256',
  });
  await expect(page.getByText('Redirecting to sign in...')).toBeVisible();

  const callback = await systemBrowser.signIn(authorization.href, SAM);
  await shell.emit('oauth-callback', callback);
  await expect(page.getByTestId('signed-in-user')).toHaveText('Sam Lee');
  await expect(page).toHaveTitle('Lumenleaf App | Home');
  const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), storedUserKey(servers));
  expect(stored).toMatchObject({ refresh_token: expect.any(String), access_token: expect.any(String) });
  // The completed sign-in is recorded once as a "Login" activity, sent with the new user's token.
  await expect.poll(() => activities.length).toBe(1);
  const [login] = activities;
  expect(login!.headers).toContainEqual(['Authorization', `Bearer ${stored.access_token}`]);
  expect(JSON.parse(login!.body!.toString('utf8'))).toEqual([
    {
      deviceId: expect.stringMatching(/^[0-9a-f]{32}$/),
      deviceIdSource: expect.any(String),
      osName: 'Chrome',
      osVersion: expect.any(String),
      result: 'Success',
      type: 'Login',
      date: expect.any(String),
      data: { 'App Name': 'Webapp', 'Webapp Version': '2.0.27', 'Content Version': '3.0.12' },
    },
  ]);
  expect(login!.status).toBe(200);

  // A replayed callback and a sign-out callback this page did not ask for change nothing.
  await shell.emit('oauth-callback', callback);
  await shell.emit('oauth-callback', 'com.lumenleaf.nativeapp://app/logout');
  await page.reload();
  await expect(page.getByTestId('signed-in-user')).toHaveText('Sam Lee');
  expect(shell.opened).toHaveLength(1);
  // Neither the replayed callback nor the restart is a new sign-in.
  expect(activities).toHaveLength(1);
  expect((await servers.accountsStats(SAM)).refreshReuse).toBe(0);
  await systemBrowser.close();
});

test('renews the tokens while idle, one refresh at a time, never spending a refresh token twice', async ({ page, servers }) => {
  await servers.setTokenLifetime(AVA, 63);
  try {
    await withShellDouble(page);
    const first = await startSignedIn(page, servers, AVA);
    await page.goto('/');
    await expect(page.getByTestId('signed-in-user')).toHaveText('Ava Patel');
    // Each token is renewed 60 s before it expires: every 3 s here.
    await expect.poll(async () => (await servers.accountsStats(AVA)).refreshGrants, { timeout: 15_000 }).toBeGreaterThanOrEqual(2);
    expect((await servers.accountsStats(AVA)).refreshReuse).toBe(0);
    const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)!), storedUserKey(servers));
    expect(stored.refresh_token).not.toBe(first.refreshToken);
    await expect(page.getByTestId('signed-in-user')).toHaveText('Ava Patel');
  } finally {
    await servers.setTokenLifetime(AVA, 3600);
  }
});

test('signs out through the accounts server, keeps the preferences, and offers a new sign-in', async ({ page, browser, servers }) => {
  const shell = await withShellDouble(page);
  const systemBrowser = await SystemBrowser.open(browser);
  await page.goto('/');
  await shell.emit('oauth-callback', await systemBrowser.signIn(await shell.nextOpened(), TESSA));
  await expect(page.getByTestId('signed-in-user')).toHaveText('Tessa Morgan');
  const stored = await page.evaluate((key) => JSON.parse(localStorage.getItem(key)!), storedUserKey(servers));

  await page.getByRole('button', { name: 'Account menu' }).click();
  await page.getByRole('button', { name: 'Logout' }).click();
  const endSession = new URL(await shell.nextOpened());
  expect(`${endSession.origin}${endSession.pathname}`).toBe(`${servers.url('accounts')}/session/end`);
  expect(endSession.searchParams.get('post_logout_redirect_uri')).toBe('com.lumenleaf.nativeapp://app/logout');
  await expect(page.getByText('Logging out...')).toBeVisible();
  expect(await page.evaluate((key) => localStorage.getItem(key), storedUserKey(servers))).toBeNull();
  expect(await page.evaluate(() => localStorage.getItem('persist:root'))).not.toBeNull();

  await shell.emit('oauth-callback', await systemBrowser.signOut(endSession.href));
  // Signed out: the sign-in page opens in the browser by itself, and as the accounts server ended its
  // session too, the sign-in goes as that server decides.
  const signIn = new URL(await shell.nextOpened());
  expect(signIn.pathname).toBe('/auth');
  expect(signIn.searchParams.get('prompt')).toBeNull();
  await expect(page.getByText('Redirecting to sign in...')).toBeVisible();
  expect(await page.evaluate(() => sessionStorage.getItem('logout_in_progress'))).toBeNull();

  // The accounts server ended the grant too: the old refresh token is worth nothing.
  const refused = await fetch(`${servers.url('accounts')}/token`, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: stored.refresh_token, client_id: 'lumenleaf-native' }),
  });
  expect(((await refused.json()) as { error: string }).error).toBe('invalid_grant');
  await systemBrowser.close();
});

test('a sign-out whose accounts page the user closed makes the next sign-in, also after a restart, show the login form', async ({ page, browser }) => {
  await page.clock.install();
  const shell = await withShellDouble(page);
  // One browser for both users, as on a shared computer: it keeps the accounts server's session cookie.
  const systemBrowser = await SystemBrowser.open(browser);
  await page.goto('/');
  await shell.emit('oauth-callback', await systemBrowser.signIn(await shell.nextOpened(), TESSA));
  await expect(page.getByTestId('signed-in-user')).toHaveText('Tessa Morgan');

  await page.getByRole('button', { name: 'Account menu' }).click();
  await page.getByRole('button', { name: 'Logout' }).click();
  expect(new URL(await shell.nextOpened()).pathname).toBe('/session/end');
  // The user closes the accounts server's page without confirming: the sign-out ends by its fallback.
  await expect(page.getByText('Logging out...')).toBeVisible();
  await page.clock.runFor(30_000);
  const first = new URL(await shell.nextOpened());
  expect(first.pathname).toBe('/auth');
  expect(first.searchParams.get('prompt')).toBe('login');

  await page.reload();
  const afterRestart = new URL(await shell.nextOpened());
  expect(afterRestart.searchParams.get('prompt')).toBe('login');
  // The accounts server's session in the browser is still Tessa's, yet it asks who signs in.
  const tab = await systemBrowser.openTab(afterRestart.href);
  await expect(tab.getByRole('button', { name: 'Sign in' })).toBeVisible();
  await tab.close();
  await shell.emit('oauth-callback', await systemBrowser.signIn(afterRestart.href, SAM));
  await expect(page.getByTestId('signed-in-user')).toHaveText('Sam Lee');
  expect(await page.evaluate(() => localStorage.getItem('lmf_force_login_prompt'))).toBeNull();
});

test('outside the shell the page itself goes to the accounts server and back', async ({ page }) => {
  await page.goto('/read/c1/b1?p=3');
  await page.getByLabel('Email').fill(SAM);
  await page.getByLabel('Password').fill(process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo');
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(page).toHaveURL(/\/read\/c1\/b1\?p=3$/);
  await expect(page).toHaveTitle('Lumenleaf App | Reader');
});
