// The real shell: its window, the embedded page and its routes, and the way it ends.
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { PAGE_ORIGIN, startShell } from './harness.mjs';

describe('the window main', () => {
  let shell;
  before(async () => {
    shell = await startShell();
  });
  after(() => shell?.stop());

  it('opens titled "Lumenleaf", 800 × 600, on the embedded page inside the shell', async () => {
    const { driver } = shell;
    // Nobody is signed in: the page shows its sign-in gate with the brand's name.
    const gate = await driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
    assert.match(await gate.getText(), /Lumenleaf/);
    assert.equal(await driver.getCurrentUrl(), `${PAGE_ORIGIN}/index.html`);
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { env: { ...process.env, DISPLAY: shell.display } }).toString();
    assert.match(tree, /"Lumenleaf": \(.*\)\s+800x600\+/);
    const page = await shell.inPage(() => ({ secure: window.isSecureContext, origin: location.origin }));
    assert.deepEqual(page.value, { secure: true, origin: PAGE_ORIGIN });
  });

  it('answers a reload on a page route with index.html and serves scripts with their type', async () => {
    const { driver } = shell;
    await driver.get(`${PAGE_ORIGIN}/read/c1/b1`);
    await driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
    const seen = await shell.inPage(async () => {
      const script = document.querySelector('script[type="module"]').getAttribute('src');
      const response = await fetch(script);
      return { path: location.pathname, type: response.headers.get('Content-Type'), bridge: typeof window.__LMF_SHELL__ };
    });
    assert.deepEqual(seen.value, { path: '/read/c1/b1', type: 'text/javascript; charset=utf-8', bridge: 'object' });
  });

  it('keeps the page storage for the next start', async () => {
    await shell.inPage(() => localStorage.setItem('lmf-e2e', 'kept'));
    await shell.driver.close();
    assert.equal(await shell.exitCode(), 0, 'closing the window ends the program with 0');
    await shell.stop();
    shell = await startShell({ home: shell.home });
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
    const stored = await shell.inPage(() => localStorage.getItem('lmf-e2e'));
    assert.equal(stored.value, 'kept');
  });
});
