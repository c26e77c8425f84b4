import { expect, test } from '../harness/fixtures';

test('the built page loads in a browser, outside the shell', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Lumenleaf' })).toBeVisible();
  await expect(page.getByTestId('shell-state')).toHaveText('Running in a browser');
});

test('the page is handed the addresses of the running servers', async ({ page, servers }) => {
  await page.goto('/');
  const settings = await page.evaluate(() => (window as { __LMF_SETTINGS__?: unknown }).__LMF_SETTINGS__);
  expect(settings).toEqual({ API_ORIGIN: servers.url('api'), CONTENT_ORIGIN: servers.url('content') });
});
