import { expect, test } from '../harness/fixtures';

test('the built page loads in a browser, outside the shell', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Lumenleaf' })).toBeVisible();
  await expect(page.getByTestId('shell-state')).toHaveText('Running in a browser');
});

test('the page is handed the addresses of the running servers', async ({ page, servers }) => {
  await page.goto('/');
  const settings = await page.evaluate(() => (window as { __LMF_SETTINGS__?: unknown }).__LMF_SETTINGS__);
  expect(settings).toEqual({ API_ORIGIN: servers.url('api'), CONTENT_ORIGIN: servers.url('content'), ACCOUNTS_AUTHORITY: servers.url('accounts') });
});

test('the page carries its own Lato faces, so no installed font is needed', async ({ page }) => {
  await page.goto('/');
  const faces = await page.evaluate(async () => {
    await Promise.all(['400 16px Lato', 'italic 400 16px Lato', '700 16px Lato', 'italic 700 16px Lato'].map((font) => document.fonts.load(font)));
    return [...document.fonts]
      .filter((face) => face.family.replace(/"/g, '') === 'Lato')
      .map((face) => `${face.style} ${face.weight} ${face.status}`)
      .sort();
  });
  expect(faces).toEqual(['italic 400 loaded', 'italic 700 loaded', 'normal 400 loaded', 'normal 700 loaded']);
});
