// The content manager at /content against the local servers: a stub of it at an https origin (answered
// by the test through page.route, named in the page's settings) in the page's frame, the messages both
// ways and the origin rules, the way back to the library, and a second visit. The test adds a book of
// the user's own, so it runs against servers of its own.
import type { Frame, Page } from '@playwright/test';
import { expect, test } from '../harness/fixtures';
import { serversOfTheirOwn } from '../harness/ownServers';
import { addOwnBook, startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const STUB = 'https://content-stub.lumenleaf-test.example';
const STATE_MESSAGES = ['CLOUD_STATE_UPDATE', 'USER_STATE_UPDATE', 'BOOKS_STATE_UPDATE', 'TAG_STATE_UPDATE'];

// The content manager's side: what it hears, with the sender's origin, and how it talks to the page.
const STUB_PAGE = `<!doctype html><html><body><p>Content manager stub</p><script>
window.received = [];
addEventListener('message', (event) => received.push({ origin: event.origin, data: event.data }));
window.send = (message) => parent.postMessage(btoa(String.fromCharCode(...new TextEncoder().encode(JSON.stringify(message)))), '*');
</script></body></html>`;

interface Received {
  origin: string;
  data: { type: string; payload: unknown };
}
interface Posted {
  type: string;
  targetOrigin: string;
}

async function openContent(page: Page, servers: Parameters<typeof startSignedIn>[1]) {
  await page.addInitScript((host) => {
    window.__LMF_SETTINGS__ = { ...window.__LMF_SETTINGS__, CONTENT_APP_HOST: host, EXPOSE_STORE: '1' };
    // Every message the page posts to a frame, with the target origin it names.
    if (window.top !== window) return;
    const posted: Posted[] = [];
    (window as unknown as { posted: Posted[] }).posted = posted;
    const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow')!;
    Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
      get() {
        const target = frameWindow.get!.call(this) as Window | null;
        if (!target) return target;
        return new Proxy(
          {},
          {
            get: (_, key) =>
              key === 'postMessage'
                ? (message: { type: string }, targetOrigin: string) => {
                    posted.push({ type: message.type, targetOrigin });
                    target.postMessage(message, targetOrigin);
                  }
                : (target as unknown as Record<string | symbol, unknown>)[key],
          },
        );
      },
    });
  }, STUB);
  await withShellDouble(page);
  const sent = await withNativeHttp(page);
  const tokens = await startSignedIn(page, servers, SAM);
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  await page.route(`${STUB}/**`, async (route) => {
    await released;
    await route.fulfill({ contentType: 'text/html', body: STUB_PAGE });
  });
  return { sent, tokens, release };
}

const stubFrame = async (page: Page): Promise<Frame> => {
  await expect.poll(() => page.frames().some((frame) => frame.url().startsWith(STUB))).toBe(true);
  return page.frames().find((frame) => frame.url().startsWith(STUB))!;
};
const received = (frame: Frame) => frame.evaluate(() => (window as unknown as { received: Received[] }).received);
const posted = (page: Page) => page.evaluate(() => (window as unknown as { posted: Posted[] }).posted);
const say = (frame: Frame, message: object) => frame.evaluate((m) => (window as unknown as { send(m: object): void }).send(m), message);
const messageFrom = (page: Page, origin: string, data: string) =>
  page.evaluate(([from, text]) => window.dispatchEvent(new MessageEvent('message', { origin: from, data: text })), [origin, data] as const);

const own = serversOfTheirOwn();

test('talks with the content manager in its frame: state after READY to its origin only, HOME back to the library, a second visit afresh', async ({ page, request }) => {
  const servers = own.control;
  const { sent, tokens, release } = await openContent(page, servers);
  await page.goto(`${own.urls.page}/content`);
  const frameElement = page.locator('iframe[title="Content manager"]');
  await expect(frameElement).toHaveAttribute('src', `${STUB}/?version=web&platform=android`);
  await expect(page.getByText('Loading content manager...')).toBeVisible();
  release();
  await expect(page.getByText('Loading content manager...')).toHaveCount(0);
  await expect(frameElement).toHaveCSS('border-top-width', '0px');

  // Loaded, but nothing goes to it before READY.
  let frame = await stubFrame(page);
  expect(await received(frame)).toEqual([]);
  expect(await posted(page)).toEqual([]);
  await say(frame, { type: 'READY', payload: { component: 'CONTENT' } });
  await expect.poll(async () => (await received(frame)).map((m) => m.data.type)).toEqual(STATE_MESSAGES);
  expect(await posted(page)).toEqual(STATE_MESSAGES.map((type) => ({ type, targetOrigin: STUB })));
  const messages = await received(frame);
  expect(new Set(messages.map((m) => m.origin))).toEqual(new Set([new URL(page.url()).origin]));
  const user = messages[1]!.data.payload as Record<string, unknown>;
  expect(user).toMatchObject({ access_token: tokens.accessToken, id: tokens.userId, email: SAM, role: 'Student' });
  expect(Object.keys(user)).not.toContain('refresh_token');
  expect(JSON.stringify(messages)).not.toContain(tokens.refreshToken);
  expect(JSON.stringify(messages)).not.toContain(tokens.idToken);
  expect((messages[0]!.data.payload as { name: string }[]).map((cloud) => cloud.name).sort()).toEqual(['Year 10 Science', 'Year 9 English']);

  // A book that arrives with a delta is told again.
  const title = `My own atlas ${test.info().testId}`;
  await addOwnBook(request, servers, SAM, 'reader-sample.pdf', title);
  await page.evaluate(async () => {
    const { store, actions } = (window as unknown as { __LMF_STORE__: { store: { dispatch(a: unknown): Promise<unknown> }; actions: { applicationActions: { asyncActions: { getDeltaAll(a: object): unknown } } } } }).__LMF_STORE__;
    await store.dispatch(actions.applicationActions.asyncActions.getDeltaAll({}));
  });
  await expect.poll(async () => (await received(frame)).map((m) => m.data.type)).toEqual([...STATE_MESSAGES, 'BOOKS_STATE_UPDATE']);
  const books = (await received(frame))[4]!.data.payload as { title: string }[];
  expect(books.map((book) => book.title)).toContain(title);

  // What is not the content manager's, or not its kind of message, does nothing, and nothing is logged.
  const logged: string[] = [];
  page.on('console', (line) => logged.push(line.text()));
  const encode = (text: string) => Buffer.from(text, 'utf8').toString('base64');
  await messageFrom(page, 'https://elsewhere.example', encode('{"type":"HOME"}'));
  await messageFrom(page, STUB, '%%%not base64%%%');
  await messageFrom(page, STUB, encode('{"type":"HOME"'));
  await messageFrom(page, STUB, encode('{"type":"GO_AWAY"}'));
  expect(new URL(page.url()).pathname).toBe('/content');
  expect(logged).toEqual([]);

  // HOME: the library's data again, and the library.
  const loadsBefore = sent.filter((url) => url.pathname === '/api/lmf/v14/get/all').length;
  await say(frame, { type: 'HOME' });
  await expect(page).toHaveURL(/\/$/);
  await expect(page.getByRole('heading', { name: 'My clouds' })).toBeVisible();
  await expect.poll(() => sent.filter((url) => url.pathname === '/api/lmf/v14/get/all').length).toBeGreaterThanOrEqual(loadsBefore + 3);

  // A second visit: a new frame, told nothing until its own READY.
  const postedBefore = (await posted(page)).length;
  await page.goBack();
  await expect(page.getByText('Loading content manager...')).toHaveCount(0);
  frame = await stubFrame(page);
  expect(await received(frame)).toEqual([]);
  expect((await posted(page)).length).toBe(postedBefore);
  await say(frame, { type: 'READY' });
  await expect.poll(async () => (await received(frame)).map((m) => m.data.type)).toEqual(STATE_MESSAGES);
});
