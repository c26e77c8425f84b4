// The assessments' rich-text editor in the real shell, with real keys and the mouse through WebDriver:
// the same editing session as in Chromium gives the same HTML.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { EDITING_STEPS } from '../support/editorSample.mjs';
import { EDITOR_SAMPLE_HTML } from '../support/editorSampleHtml.mjs';
import { PAGE_ORIGIN, startShell } from './harness.mjs';
import { until } from './until.mjs';

const KEYS = { End: Key.END, Enter: Key.ENTER, Tab: Key.TAB };

describe('the rich-text editor in the real shell', () => {
  let shell;
  before(async () => {
    shell = await startShell();
  });
  after(async () => {
    await shell?.stop();
  });

  it('typing, a list indented with Tab, a colour and a table give the HTML Chromium gives', async () => {
    const { driver } = shell;
    await driver.get(`${PAGE_ORIGIN}/dev/assessment-editor`);
    // The editor starts when the page's chunk for it has loaded and laid it out: until then a press on it
    // finds nothing to press.
    await until('the editor taking a press', async () => {
      const [section] = await driver.findElements(By.css('[data-testid="editor"] [contenteditable="true"]'));
      return section?.click().then(
        () => true,
        () => false,
      );
    });
    const press = (name) => {
      if (name === 'Shift+Home') return driver.actions().keyDown(Key.SHIFT).sendKeys(Key.HOME).keyUp(Key.SHIFT).perform();
      return driver.actions().sendKeys(KEYS[name]).perform();
    };
    for (const step of EDITING_STEPS) {
      if (step.type) await driver.actions().sendKeys(step.type).perform();
      if (step.press) await press(step.press);
      if (step.button) await driver.findElement(By.css(`[data-testid="editor"] button[aria-label="${step.button}"]`)).click();
      if (step.swatch) await (await until('the swatch', () => driver.findElements(By.css(`[role="dialog"] button[aria-label="${step.swatch}"]`)).then((found) => found[0]))).click();
    }
    const reported = await until(
      'the reported HTML',
      async () => {
        const text = await driver.findElement(By.css('[data-testid="reported-html"]')).getText();
        return text.includes('<table') && text.endsWith('</p>') ? text : undefined;
      },
      10_000,
    );
    assert.equal(reported, EDITOR_SAMPLE_HTML);
  });
});
