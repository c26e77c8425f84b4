// The component kits as the built page draws them: the design system's classes compiled by the app's
// Tailwind build and coloured by the theme tokens, and the legacy kit's modal with its body class.
import { expect, test } from '../harness/fixtures';

test.beforeEach(async ({ page }) => {
  await page.goto('/dev/kits');
  await expect(page.getByTestId('kit-showcase')).toBeVisible();
});

test('the design system draws its components in the theme', async ({ page }) => {
  const primary = page.getByTestId('button-default');
  // --primary is 209 100% 33%; the class lmf-bg-primary only has a colour when the sheet was built.
  await expect(primary).toHaveCSS('background-color', 'rgb(0, 87, 168)');
  await expect(primary).toHaveCSS('height', '36px');
  await expect(page.getByTestId('button-destructive')).toHaveCSS('background-color', 'rgb(255, 0, 0)');
  await expect(page.getByTestId('kit-showcase')).toHaveClass(/lumenleaf-ui lumenleaf-ui-reset/);

  await page.getByRole('combobox', { name: 'Format' }).click();
  await page.getByRole('option', { name: 'EPUB' }).click();
  await expect(page.getByRole('combobox', { name: 'Format' })).toHaveText('EPUB');

  await page.getByRole('button', { name: 'Open dialog' }).click();
  await expect(page.getByRole('dialog', { name: 'Dialog' })).toBeVisible();
  await page.getByRole('button', { name: 'Close' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
});

test('the legacy modal opens over a backdrop and gives the body back when it closes', async ({ page }) => {
  const legacy = page.getByTestId('legacy-kit-showcase');
  await legacy.getByRole('button', { name: 'Open modal' }).click();
  await expect(page.locator('#modal-root .modal')).toHaveClass(/show/);
  await expect(page.locator('#modal-backdrop')).toBeVisible();
  await expect(page.locator('body')).toHaveClass(/modal-open/);

  await page.keyboard.press('Escape');
  await expect(page.locator('#modal-root .modal')).toHaveCount(0);
  await expect(page.locator('body')).not.toHaveClass(/modal-open/);
});
