// The page's script policy in the real shell: only script files of the page's own origin run in the
// top frame, which can call the bridge. A script put into the document (inline, with an inline
// handler or from an outside address) and eval are refused, while the page, its bridge and
// WebDriver's own scripts go on working.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { startShell } from './harness.mjs';

// An outside origin whose script would mark the page if it ever ran there.
async function startScriptOrigin() {
  const server = createServer((_request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/javascript' });
    response.end('window.__outsideScriptRan = true;');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/remote.js`, stop: () => server.close() };
}

describe('the script policy of the window main', () => {
  let shell;
  let origin;
  before(async () => {
    origin = await startScriptOrigin();
    shell = await startShell();
    await shell.driver.wait(until.elementLocated(By.css('[data-testid="sign-in-gate"]')), 10000);
  });
  after(async () => {
    await shell?.stop();
    origin?.stop();
  });

  it('is sent with the page and not with its scripts', async () => {
    const answer = await shell.inPage(async () => {
      const policyOf = async (path) => (await fetch(path)).headers.get('Content-Security-Policy');
      const script = document.querySelector('script[type="module"]').getAttribute('src');
      return { page: await policyOf('/index.html'), route: await policyOf('/read/c1/b1'), script: await policyOf(script) };
    });
    assert.deepEqual(answer, { ok: true, value: { page: "script-src 'self'", route: "script-src 'self'", script: null } });
  });

  it('runs no script put into the document, nor eval, while the bridge and WebDriver work', async () => {
    const answer = await shell.inPage(async (outside) => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (event) => violations.push(`${event.violatedDirective} ${event.blockedURI}`));
      const inline = Object.assign(document.createElement('script'), { textContent: 'window.__inlineScriptRan = true;' });
      document.head.append(inline);
      const remote = document.createElement('script');
      const remoteFailed = new Promise((done) => {
        remote.onerror = () => done(true);
        remote.onload = () => done(false);
      });
      remote.src = outside;
      document.head.append(remote);
      const handler = document.createElement('img');
      handler.setAttribute('onerror', 'window.__inlineHandlerRan = true;');
      const imageFailed = new Promise((done) => handler.addEventListener('error', () => done(true)));
      handler.src = 'data:image/png;base64,broken';
      document.body.append(handler);
      let evalRefused = false;
      try {
        eval('1 + 1');
      } catch (error) {
        evalRefused = error instanceof EvalError;
      }
      await Promise.all([remoteFailed, imageFailed]);
      // Violations are reported in a task of their own.
      await new Promise((done) => setTimeout(done, 100));
      return {
        ran: [window.__inlineScriptRan, window.__outsideScriptRan, window.__inlineHandlerRan].map(Boolean),
        remoteFailed: await remoteFailed,
        evalRefused,
        violations: violations.sort(),
        bridge: await window.__LMF_SHELL__.invoke('get_pending_deep_link', {}),
      };
    }, origin.url);
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.value.ran, [false, false, false], "inline script, outside script, inline handler");
    assert.equal(answer.value.remoteFailed, true, 'the outside script fails to load');
    assert.equal(answer.value.evalRefused, true);
    assert.deepEqual(answer.value.violations, ['script-src eval', 'script-src-attr inline', `script-src-elem ${origin.url}`, 'script-src-elem inline']);
    assert.equal(answer.value.bridge, null, 'the bridge still answers');
  });
});
