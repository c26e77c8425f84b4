// The developer reader page as the drawing benchmarks drive it, signed in as a student: in Chromium on
// servers of its own (free ports), or in the real program under Xvfb on the servers' fixed ports, since
// the shell's page reaches the API on its default one. Also the page-side steps they share.
import { chromium } from 'playwright-core';
import { findChromium, quietChromiumArgs } from '../../e2e/page/harness/chromium.ts';
import { pageDir } from '../../e2e/page/harness/globalSetup.ts';
import { PAGE_ORIGIN, startShell } from '../../e2e/shell/harness.mjs';
import { until } from '../../e2e/shell/until.mjs';
import { startServers } from '../../servers/src/index.ts';

const STUDENT = 'sam.lee@riverbend.example';

/** A caller of the control endpoint at `url`, answering the result (or the whole body where it has none). */
export const controlAt = (url) => (path, init) =>
  fetch(`${url}${path}`, init).then(async (answer) => {
    const body = await answer.json();
    return body.result ?? body;
  });

/** The access token of a real sign-in of the demo user `email`. */
export const signIn = async (control, email) =>
  (await control('/control/tokens', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email }) })).accessToken;

/** The servers' addresses, a caller of their control endpoint, and the student's access token. */
async function signedIn(servers) {
  const control = controlAt(servers.urls.control);
  return { urls: servers.urls, control, accessToken: await signIn(control, STUDENT) };
}

/**
 * Runs `drive` in Chromium with `{ page, urls, control, accessToken, open(query), inPage(fn, arg) }`,
 * `open` going to the developer reader page with the query given.
 */
export async function inChromium(drive) {
  const servers = await startServers({ pageDir });
  const browser = await chromium.launch({ executablePath: findChromium(), args: quietChromiumArgs });
  try {
    const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
    await drive({
      ...(await signedIn(servers)),
      page,
      open: (query) => page.goto(`${servers.urls.page}/dev/reader?${query}`),
      inPage: (fn, arg) => page.evaluate(fn, arg),
    });
  } finally {
    await browser.close();
    await servers.stop();
  }
}

/** As `inChromium`, in the real shell: `{ shell, urls, control, accessToken, open(query), inPage(fn, arg) }`. */
export async function inShell(drive) {
  const servers = await startServers({ fixedPorts: true });
  const shell = await startShell();
  try {
    await drive({
      ...(await signedIn(servers)),
      shell,
      open: (query) => shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${query}`),
      inPage: shell.valueInPage,
    });
  } finally {
    await shell.stop();
    await servers.stop();
  }
}

export const pageOneDrawn = (inPage) =>
  until('page 1 drawn', () => inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] [data-drawn="true"]'))), 60_000);

// ---- In the page ------------------------------------------------------------------------------------

/** Drawing mode on with the palette's `tool` (its label) picked. */
export function startTool(tool) {
  window.__LMF_READER_STORE__.dispatch({ type: 'annotations/updateCurrentlyDrawing', payload: 1 });
  return new Promise((resolve) => {
    const pick = () => {
      const button = document.querySelector(`[aria-label="${tool}"]`);
      if (!button) return requestAnimationFrame(pick);
      if (button.getAttribute('aria-pressed') !== 'true') button.click();
      requestAnimationFrame(() => resolve(true));
    };
    pick();
  });
}

/** The part of the layer `selector` finds that shows in the view, less the view's lowest 80 pixels. */
export function layerBox(selector) {
  const layer = document.querySelector(selector);
  if (!layer) return null;
  const box = layer.getBoundingClientRect();
  return { x: box.left, y: Math.max(box.top, 0), width: box.width, height: Math.min(box.bottom, window.innerHeight - 80) - Math.max(box.top, 0) };
}
