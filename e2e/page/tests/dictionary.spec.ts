// The dictionary from the highlight card's Define, in Chromium inside the shell double against the local
// servers: the selected words looked up as they stand and the whole definition shown. (The double's HTTP
// hands over whole bodies; the pieces shown as they stream are tried in the reader's unit tests.)
import { demoId } from '@lumenleaf/servers';
import type { Page } from '@playwright/test';
import { expect } from '../harness/fixtures';
import { testOnServersOfItsOwn } from '../harness/ownServers';
import { startSignedIn, withFileCache, withNativeHttp, withShellDouble } from '../harness/session';

const test = testOnServersOfItsOwn(90_000);

async function selectWords(page: Page) {
  const span = page.locator('[data-pagenumber="1"] .textLayer span', { hasText: /\w+ \w+ \w+/ }).first();
  const box = (await span.boundingBox())!;
  await page.mouse.move(box.x + 1, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2, { steps: 8 });
  await page.mouse.up();
}

test('Define looks the selected words up and shows their definition', async ({ page, control, request }) => {
  await request.post(`${control.url('control')}/control/dictionary`, { data: { pauseMs: 1000, breakAfter: null } });
  await page.setViewportSize({ width: 1280, height: 800 });
  await withShellDouble(page);
  await withNativeHttp(page);
  await withFileCache(page);
  await startSignedIn(page, control, 'sam.lee@riverbend.example');
  await page.goto(`${control.url('page')}/read/${demoId('cloud:Year 9 English')}/${demoId('book:river-atlas')}?p=1`);
  await expect(page.locator('[data-pagenumber="1"] .textLayer span').first()).toBeVisible({ timeout: 30_000 });
  await selectWords(page);
  const define = page.locator('#annotation-popover').getByRole('button', { name: 'Define', exact: true });
  await expect(define).toBeEnabled();
  await define.click();
  const dialog = page.getByRole('dialog', { name: 'Dictionary' });
  const definition = dialog.locator('[data-definition]');
  await expect(definition).toContainText('Example:', { timeout: 10_000 });
  const [head] = (await definition.textContent())!.split('\n');
  await expect(dialog).toContainText(`“${head}”`);
  const sent = await control.requests({ service: 'api', path: '/api/v14/dictionary' });
  expect(sent).toHaveLength(1);
});
