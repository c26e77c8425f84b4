// The assessments' rich-text editor and the text questions on their developer page, with real keys and
// the mouse: the toolbar, lists, colours, links, tables and their controls, the clipboard rules, the lazy
// start and the upload card.
import type { Page } from '@playwright/test';
import { EDITING_STEPS } from '../../support/editorSample.mjs';
import { EDITOR_SAMPLE_HTML } from '../../support/editorSampleHtml.mjs';
import { expect, test } from '../harness/fixtures';

const editorSection = (page: Page) => page.getByTestId('editor');
const surface = (page: Page) => editorSection(page).locator('[contenteditable="true"]');
const reported = (page: Page) => page.getByTestId('reported-html');

test.beforeEach(async ({ page }) => {
  await page.goto('/dev/assessment-editor');
  await expect(surface(page)).toBeVisible();
});

test('the toolbar writes lists, indents with Tab, colours text and shows the current list marker', async ({ page }) => {
  await surface(page).click();
  await page.keyboard.type('First');
  await editorSection(page).getByRole('button', { name: 'Numbered list' }).click();
  await page.getByRole('menuitem', { name: /Lowercase Letters/ }).click();
  await expect(editorSection(page).getByTestId('numbered-marker')).toHaveText('a.');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Second');
  await page.keyboard.press('Tab');
  await expect(surface(page)).toBeFocused();
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Red words');
  await page.keyboard.press('Shift+Home');
  await editorSection(page).getByRole('button', { name: 'Text colour' }).click();
  await page.getByRole('button', { name: 'Red', exact: true }).click();
  await expect(reported(page)).toContainText('color: #ef4444');
  const html = await reported(page).textContent();
  expect(html).toContain('<ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-alpha]"><li value="1">');
  expect(html).toContain('<li class="lmf-list-none"><ol class="lmf-ml-6 lmf-mb-1 lmf-list-[lower-alpha]">');
  // The review shows the stored HTML with its markers.
  await expect(page.getByTestId('rendered-html').locator('ol').first()).toHaveCSS('list-style-type', 'lower-alpha');
});

test('a link is asked for, only web, mail and phone addresses are taken, and inside a link the button unlinks', async ({ page }) => {
  await surface(page).click();
  await page.keyboard.type('site');
  await page.keyboard.press('Shift+Home');
  const answers = ['javascript:alert(1)', 'https://example.org/'];
  const questions: string[] = [];
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void dialog.accept(answers.shift());
  });
  await editorSection(page).getByRole('button', { name: 'Insert link' }).click();
  await expect.poll(() => questions.length).toBe(1);
  await expect(surface(page).locator('a')).toHaveCount(0);
  await editorSection(page).getByRole('button', { name: 'Insert link' }).click();
  await expect(surface(page).locator('a')).toHaveAttribute('href', 'https://example.org/');
  expect(questions).toEqual(['Enter the URL for the link:', 'Enter the URL for the link:']);
  await editorSection(page).getByRole('button', { name: 'Remove link' }).click();
  await expect(surface(page).locator('a')).toHaveCount(0);
});

test('Reset asks first and resets the template', async ({ page }) => {
  const rich = page.getByTestId('question-rich');
  // Its editor starts once in view.
  await rich.scrollIntoViewIfNeeded();
  await rich.locator('[contenteditable="true"]').click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Ada');
  await expect(page.getByTestId('value-rich')).toContainText('Name: Ada');
  await rich.getByRole('button', { name: 'Reset' }).click();
  const dialog = page.getByRole('dialog', { name: 'Reset to template' });
  await expect(dialog).toContainText('This will replace your current answer with the original template provided. Your existing answer will be lost. Are you sure?');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await expect(rich.locator('[contenteditable="true"]')).toContainText('Name: Ada');
  await rich.getByRole('button', { name: 'Reset' }).click();
  await page.getByRole('dialog').getByRole('button', { name: 'Reset to template' }).click();
  await expect(rich.locator('[contenteditable="true"]')).toHaveText('Name:');
  await expect(page.getByTestId('value-rich')).not.toContainText('Ada');
});

test('a table has its cell menu, a column dragged past its least width stops at 92 px, and rows and columns are added', async ({ page }) => {
  await surface(page).click();
  await editorSection(page).getByRole('button', { name: 'Insert table' }).click();
  const table = surface(page).locator('table');
  await expect(table.locator('tr')).toHaveCount(5);
  await expect(table.locator('col').first()).toHaveAttribute('style', /width: 400px/);

  await editorSection(page).getByRole('button', { name: 'Cell actions' }).click();
  const items = await page.getByRole('menuitem').allTextContents();
  expect(items.filter((item) => item.trim())).toEqual([
    ' Top Align',
    ' Middle Align',
    ' Bottom Align',
    'Toggle First Row Freeze',
    'Toggle First Column Freeze',
    'Insert row above',
    'Insert row below',
    'Insert column left',
    'Insert column right',
    'Delete column',
    'Delete row',
    'Delete table',
    'Add row header',
    'Add column header',
    'Reset Column Width',
  ]);
  await page.getByRole('menuitem', { name: 'Insert row below' }).click();
  await expect(table.locator('tr')).toHaveCount(6);

  const firstCell = table.locator('td').first();
  await firstCell.hover();
  const handle = editorSection(page).getByTestId('column-resizer');
  const box = (await handle.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 - 150, box.y + box.height / 2, { steps: 5 });
  await expect(editorSection(page).getByTestId('resize-guide')).toBeVisible();
  // From 400 px, 350 px to the left would leave 50 px.
  await page.mouse.move(box.x + box.width / 2 - 350, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  await expect(table.locator('col').first()).toHaveAttribute('style', /width: 92px/);

  const lastCell = table.locator('tr').last().locator('td').last();
  await lastCell.hover();
  await editorSection(page).getByRole('button', { name: 'Add row' }).click();
  await expect(table.locator('tr')).toHaveCount(7);
  await lastCell.hover();
  await editorSection(page).getByRole('button', { name: 'Add column' }).click();
  await expect(table.locator('tr').first().locator('td')).toHaveCount(4);
  await expect(reported(page)).toContainText('<col style="width: 92px;">');
});

test('copy and paste are blocked where the question asks, and pasted office text keeps only its colour', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.evaluate(() => navigator.clipboard.writeText('outside'));
  const blocked = page.getByTestId('blocked').locator('[contenteditable="true"]');
  await blocked.click();
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.press('ControlOrMeta+c');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('outside');
  await page.keyboard.press('End');
  await page.keyboard.press('ControlOrMeta+v');
  await expect(blocked).toHaveText('Copy me');

  await surface(page).click();
  await surface(page).evaluate((element) => {
    const data = new DataTransfer();
    data.setData('text/html', '<span style="font-family:Calibri;font-size:11pt;color:red">x</span>');
    data.setData('text/plain', 'x');
    element.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await expect(reported(page)).toContainText('color: red');
  await expect(reported(page)).not.toContainText('Calibri');
  await expect(reported(page)).not.toContainText('11pt');
});

test('an editor far down the page starts once scrolled into view', async ({ page }) => {
  const lazy = page.getByTestId('lazy');
  await expect(lazy).toContainText('Loading editor...');
  await lazy.scrollIntoViewIfNeeded();
  await expect(lazy.locator('[contenteditable="true"]')).toContainText('Far below');
  await expect(lazy).not.toContainText('Loading editor...');
});

test('the short-text question keeps its last accepted text when emptied', async ({ page }) => {
  const field = page.getByTestId('question-text').getByRole('textbox');
  await field.click();
  await page.keyboard.type('abc');
  await page.keyboard.press('Enter');
  await expect(page.getByTestId('value-text')).toHaveText('abc');
  await field.fill('');
  await expect(field).toHaveAttribute('aria-invalid', 'true');
  await expect(page.getByTestId('value-text')).toHaveText('abc');
});

test('the upload card shows when the file came and asks before removing it', async ({ page }) => {
  const card = page.getByTestId('upload-card');
  await expect(card).toContainText('Uploaded: 5 Mar 2026 - 14:03');
  await expect(card.getByRole('link', { name: 'diagram.png' })).toHaveAttribute('download', 'diagram.png');
  await card.getByRole('button', { name: 'Remove diagram.png' }).click();
  const dialog = page.getByRole('dialog', { name: 'Remove attachment?' });
  await expect(dialog).toContainText('"diagram.png" will be removed from this submission. This cannot be undone.');
  await dialog.getByRole('button', { name: 'Remove' }).click();
  await expect(card).toHaveText('Removed doc-1');
});

test('a scripted session gives the HTML the real shell must give too', async ({ page }) => {
  await surface(page).click();
  for (const step of EDITING_STEPS) {
    if (step.type) await page.keyboard.type(step.type);
    if (step.press) await page.keyboard.press(step.press);
    if (step.button) await editorSection(page).getByRole('button', { name: step.button, exact: true }).click();
    if (step.swatch) await page.getByRole('button', { name: step.swatch, exact: true }).click();
  }
  await expect(reported(page)).toContainText('<table');
  await expect(reported(page)).toHaveText(EDITOR_SAMPLE_HTML);
});

test('the shared toolbar drives the field that has the focus and stays disabled without one', async ({ page }) => {
  const shared = page.getByTestId('shared');
  const toolbar = shared.locator('[data-shared-toolbar="true"]');
  await expect(toolbar.getByRole('button')).toHaveCount(4);
  await expect(toolbar.getByRole('button', { name: 'Bold' })).toBeDisabled();
  const second = shared.locator('[data-simple-editor="second"] [contenteditable="true"]');
  await second.click();
  await page.keyboard.type('word');
  await page.keyboard.press('Shift+Home');
  // Moving into the toolbar is no blur: the field stays the one it drives.
  await toolbar.getByRole('button', { name: 'Bold' }).click();
  await expect(page.getByTestId('shared-html')).toContainText('"second":"<p class=\\"lmf-mb-2\\"><b><strong class=\\"lmf-font-bold\\"');
  await page.getByTestId('report-count').click();
  await expect(toolbar.getByRole('button')).toHaveCount(4);
});
