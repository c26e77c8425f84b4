// Drawing in the real shell with a real mouse, then closing the window at once as the desktop does
// (WM_DELETE_WINDOW): the window waits for the drawing's save, so the stroke is on the server although
// its quiet time had not run out.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { desktop } from './desktop.mjs';
import { PAGE_ORIGIN } from './harness.mjs';
import { withShellAndServers } from './suite.mjs';
import { until } from './until.mjs';

const SAM = 'sam.lee@riverbend.example';

describe('drawing in the real shell', { timeout: 180_000 }, () => {
  let servers;
  let shell;
  // The page's build reaches the API on its default port.
  withShellAndServers((started) => ({ servers, shell } = started), {}, { ports: { api: 4301 } });

  it('keeps a stroke drawn with the mouse just before the window is closed', async () => {
    const { accessToken } = await servers.control('/control/tokens', { method: 'POST', body: { email: SAM } });
    const claims = JSON.parse(Buffer.from(accessToken.split('.')[1], 'base64url').toString('utf8'));
    const userId = claims.userId ?? claims.sub;
    const file = `${servers.urls.content}/fixtures/reader-sample.pdf`;
    const query = new URLSearchParams({ modules: 'Drawing', token: accessToken, user: userId, bookId: 'shell-drawing-book', file });
    await shell.driver.get(`${PAGE_ORIGIN}/dev/reader?${query}`);
    await until('page 1 drawn', async () => (await shell.inPage(() => Boolean(document.querySelector('[data-pagenumber="1"] [data-drawn="true"]')))).value, 30_000);
    // Drawing mode as the Draw button starts it; the button itself waits for a saved view state.
    await shell.inPage(() => window.__LMF_READER_STORE__.dispatch({ type: 'annotations/updateCurrentlyDrawing', payload: 1 }));
    await until('the palette', async () => (await shell.inPage(() => Boolean(document.querySelector('[aria-label="Pen (P)"]')))).value);
    await shell.inPage(() => document.querySelector('[aria-label="Pen (P)"]').click());
    const box = await until('the pen layer', async () =>
      (await shell.inPage(() => {
        const layer = document.querySelector('[data-pen-layer="1"]');
        if (!layer) return null;
        const rect = layer.getBoundingClientRect();
        return { x: rect.left, y: rect.top, width: rect.width, height: rect.height };
      })).value,
    );
    const since = Math.max(0, ...(await servers.control('/control/requests?service=api')).map((request) => request.seq));
    const x = Math.round(box.x + box.width * 0.3);
    const y = Math.round(box.y + Math.min(box.height, 400) * 0.5);
    await shell.driver.actions({ async: true }).move({ x, y, origin: 'viewport' }).press().move({ x: x + 120, y: y + 30, origin: 'viewport', duration: 300 }).release().perform();
    desktop(shell, shell.shellPid(), 'close');
    assert.equal(await shell.exitCode(), 0);
    assert.doesNotMatch(shell.stderr(), /\[window\] closing without waiting/);
    const added = (await servers.control(`/control/requests?service=api&path=/api/v14/add/annotation&since=${since}`)).map((request) => JSON.parse(request.body));
    assert.equal(added.length, 1, JSON.stringify(added));
    assert.equal(added[0].type, 'Path');
    assert.equal(added[0].authorID, userId);
    assert.equal(added[0].data.paths.length, 1);
    assert.ok(added[0].data.paths[0].points.length >= 2);
  });
});
