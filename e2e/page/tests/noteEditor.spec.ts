// The rich note editor as a user meets it on the developer page /dev/annotations: typing, the
// toolbar's formats and lists, a link by the panel, a table and its cell menu, by real keys and mouse;
// what the form saves is what the note then shows.
import type { Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';

test.use({ viewport: { width: 1800, height: 1150 } });

const text = (page: Page) => page.getByRole('textbox', { name: 'Annotation text' });
const tool = (page: Page, name: string) => page.getByRole('toolbar', { name: 'Formatting' }).getByRole('button', { name, exact: true });

async function openEmpty(page: Page) {
  await page.goto(`/dev/annotations?html=${encodeURIComponent('<p>Start</p>')}`);
  await expect(text(page)).toContainText('Start');
  await text(page).click();
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.press('Delete');
}

async function cellMenu(page: Page, item: string) {
  await expect(page.getByRole('menu')).toHaveCount(0);
  await page.getByRole('button', { name: 'Table cell actions' }).click();
  await page.getByRole('menuitem', { name: item }).click();
}

async function save(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Save' }).click();
  await expect(page.getByTestId('saved-html')).not.toHaveText('<p>Start</p>');
  return (await page.getByTestId('saved-html').textContent()) ?? '';
}

test('formats typed text from the toolbar and by keys, and saves what the note shows', async ({ page }) => {
  await openEmpty(page);
  await page.keyboard.type('Bold words');
  await page.keyboard.press('Shift+Home');
  await tool(page, 'Bold').click();
  await expect(tool(page, 'Bold')).toHaveAttribute('aria-pressed', 'true');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await page.keyboard.press('ControlOrMeta+i');
  await page.keyboard.type('slanted');
  const html = await save(page);
  expect(html).toContain('lmf-font-bold');
  expect(html).toContain('lmf-italic');
  await expect(page.getByTestId('saved-note').locator('.lmf-font-bold').first()).toHaveCSS('font-weight', '700');
  await expect(page.getByTestId('saved-note').locator('p').first()).toHaveCSS('margin-bottom', '4px');
});

test('switches a bulleted list to numbered and takes it away again', async ({ page }) => {
  await openEmpty(page);
  await tool(page, 'Bulleted list').click();
  await page.keyboard.type('first');
  await page.keyboard.press('Enter');
  await page.keyboard.type('second');
  await expect(text(page).locator('ul > li')).toHaveCount(2);
  await page.keyboard.press('Tab');
  await expect(text(page).locator('ul ul')).toHaveCount(1);
  await page.keyboard.press('Shift+Tab');
  await tool(page, 'Numbered list').click();
  await expect(text(page).locator('ol')).toHaveCount(1);
  await expect(tool(page, 'Numbered list')).toHaveAttribute('aria-pressed', 'true');
  await tool(page, 'Numbered list').click();
  await expect(text(page).locator('ol, ul')).toHaveCount(0);
});

test('makes a link from the panel without sending the form, and only to a web, mail or phone address', async ({ page }) => {
  await openEmpty(page);
  await page.keyboard.type('our site');
  await page.keyboard.press('Shift+Home');
  await tool(page, 'Insert link').click();
  const field = page.getByRole('textbox', { name: 'Link URL' });
  await expect(page.getByRole('button', { name: 'Add' })).toBeDisabled();
  await field.fill('javascript:alert(1)');
  await page.keyboard.press('Enter');
  await expect(text(page).locator('a')).toHaveCount(0);
  await field.fill('https://example.com/');
  await page.keyboard.press('Enter');
  await expect(text(page).locator('a[href="https://example.com/"]')).toHaveText('our site');
  await expect(page.getByTestId('saved-html')).toHaveText('<p>Start</p>');
  await text(page).locator('a').click();
  await expect(tool(page, 'Remove link')).toHaveAttribute('aria-pressed', 'true');
  const html = await save(page);
  expect(html).toContain('href="https://example.com/"');
  await expect(page.getByTestId('saved-note').locator('a')).toHaveAttribute('target', '_blank');
});

test('inserts a table of five rows and three columns and edits it from the cell menu', async ({ page }) => {
  await openEmpty(page);
  await tool(page, 'Insert table').click();
  const table = text(page).locator('table');
  await expect(table.locator('tr')).toHaveCount(5);
  await expect(table.locator('tr').first().locator('td')).toHaveCount(3);
  await expect(table.locator('col').first()).toHaveAttribute('style', /width: 400px/);
  await page.keyboard.type('cell');
  await cellMenu(page, 'Insert row below');
  await expect(table.locator('tr')).toHaveCount(6);
  await cellMenu(page, 'Insert column right');
  await expect(table.locator('tr').first().locator('td, th')).toHaveCount(4);
  await cellMenu(page, 'Add row header');
  await expect(table.locator('tr').first().locator('th')).toHaveCount(4);
  await text(page).locator('tr').nth(2).locator('td').first().click();
  await cellMenu(page, 'Delete table');
  await expect(text(page).locator('table')).toHaveCount(0);
});

test('adds rows and columns from the bars and resizes by the cell edges, never under 92 × 33 px', async ({ page }) => {
  await openEmpty(page);
  await tool(page, 'Insert table').click();
  const table = text(page).locator('table');
  await expect(table.locator('tr')).toHaveCount(5);

  await table.locator('tr').last().locator('td').first().hover();
  await page.getByRole('button', { name: 'Add row' }).click();
  await expect(table.locator('tr')).toHaveCount(6);
  await table.locator('tr').first().locator('td').last().hover();
  await page.getByRole('button', { name: 'Add column' }).click();
  await expect(table.locator('tr').first().locator('td')).toHaveCount(4);

  const first = table.locator('tr').first().locator('td').first();
  await first.hover();
  const zone = await page.getByTestId('column-resizer').boundingBox();
  await page.mouse.move(zone!.x + zone!.width / 2, zone!.y + zone!.height / 2);
  await page.mouse.down();
  await page.mouse.move(zone!.x + zone!.width / 2 - 100, zone!.y + 5, { steps: 5 });
  await expect(page.getByTestId('resize-guide')).toBeVisible();
  await page.mouse.up();
  await expect(table.locator('col').first()).toHaveAttribute('style', /width: 300px/);
  await first.hover();
  const again = await page.getByTestId('column-resizer').boundingBox();
  await page.mouse.move(again!.x + again!.width / 2, again!.y + again!.height / 2);
  await page.mouse.down();
  await page.mouse.move(again!.x - 600, again!.y + 5, { steps: 5 });
  await page.mouse.up();
  await expect(table.locator('col').first()).toHaveAttribute('style', /width: 92px/);

  await table.locator('tr').first().locator('td').nth(1).hover();
  const row = await page.getByTestId('row-resizer').boundingBox();
  await page.mouse.move(row!.x + 10, row!.y + row!.height / 2);
  await page.mouse.down();
  await page.mouse.move(row!.x + 10, row!.y - 200, { steps: 5 });
  await page.mouse.up();
  // The stored height; a row still grows to hold its text.
  await expect(table.locator('tr').first()).toHaveAttribute('style', /height: 33px/);
});
