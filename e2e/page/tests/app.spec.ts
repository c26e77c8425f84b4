import { expect, test } from '../harness/fixtures';

test('the page is handed the addresses of the running servers', async ({ page, servers }) => {
  // A page that does not sign in first, so the browser stays on it.
  await page.goto('/dev/kits');
  const settings = await page.evaluate(() => (window as { __LMF_SETTINGS__?: unknown }).__LMF_SETTINGS__);
  expect(settings).toEqual({ API_ORIGIN: servers.url('api'), CONTENT_ORIGIN: servers.url('content'), ACCOUNTS_AUTHORITY: servers.url('accounts'), FEEDBACK_URL: `${servers.url('control')}/add-feedback`, WEBAPP_ORIGIN: servers.url('page') });
});

test('the page carries its own Lato faces, so no installed font is needed', async ({ page }) => {
  // A page that does not sign in first, so the browser stays on it.
  await page.goto('/dev/kits');
  const faces = await page.evaluate(async () => {
    await Promise.all(['400 16px Lato', 'italic 400 16px Lato', '700 16px Lato', 'italic 700 16px Lato'].map((font) => document.fonts.load(font)));
    return [...document.fonts]
      .filter((face) => face.family.replace(/"/g, '') === 'Lato')
      .map((face) => `${face.style} ${face.weight} ${face.status}`)
      .sort();
  });
  expect(faces).toEqual(['italic 400 loaded', 'italic 700 loaded', 'normal 400 loaded', 'normal 700 loaded']);
});
