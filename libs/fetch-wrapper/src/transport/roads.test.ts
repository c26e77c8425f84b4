import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshTransport, type Transport } from '../testSupport/freshTransport';
import { installOfflineShell, type OfflineShell } from '../testSupport/offlineShell';
import { json, scriptedNetwork, type ScriptedNetwork } from '../testSupport/scriptedNetwork';
import { base64ToBytes, bytesToBase64 } from './base64';
import { shouldIntercept } from './routing';
import type { HttpRequest, HttpResponse } from './proxyRoad';

describe('which requests take the file-cache road', () => {
  it.each([
    ['https://content.lumenleaf.example/books/b1.pdf', 'GET', true],
    ['https://lumenleaf.example/b1.PDF', 'HEAD', true],
    ['https://cdn.lumenleaf-test.example/covers/c.webp', 'GET', true],
    ['http://localhost:4300/files/b1.epub', 'GET', true],
    ['http://localhost:4200/x.mp3', 'GET', true],
    ['https://content.lumenleaf.example/books/b1.pdf?v=2', 'GET', false],
    ['https://content.lumenleaf.example/books/b1.pdf', 'get', false],
    ['https://content.lumenleaf.example/books/b1.pdf', 'POST', false],
    ['https://content.lumenleaf.example/books/b1.docx', 'GET', false],
    // The host is compared as a whole, never searched for in the text.
    ['https://lumenleaf.example.attacker.test/b1.pdf', 'GET', false],
    ['https://attacker.test/lumenleaf.example/b1.pdf', 'GET', false],
    ['https://attacker.test/?u=https://content.lumenleaf.example/b1.pdf', 'GET', false],
    ['https://notlumenleaf.example/b1.pdf', 'GET', false],
    ['https://content.lumenleaf.example:8443/b1.pdf', 'GET', false],
    ['http://localhost:43000/b1.pdf', 'GET', false],
    ['http://localhost.attacker.test:4300/b1.pdf', 'GET', false],
    ['http://127.0.0.1:4300/b1.pdf', 'GET', false],
    ['not a url.pdf', 'GET', false],
  ])('%s %s → %s', (url, method, cached) => {
    expect(shouldIntercept(url, method)).toBe(cached);
  });

  it('takes the content service the build names, on its own port and no other', () => {
    window.__LMF_SETTINGS__ = { CONTENT_ORIGIN: 'http://localhost:43000' };
    try {
      expect(shouldIntercept('http://localhost:43000/lqs/bookbytes/b1.pdf', 'GET')).toBe(true);
      expect(shouldIntercept('http://localhost:43001/lqs/bookbytes/b1.pdf', 'GET')).toBe(false);
      expect(shouldIntercept('https://localhost:43000/lqs/bookbytes/b1.pdf', 'GET')).toBe(false);
    } finally {
      delete window.__LMF_SETTINGS__;
    }
  });
});

describe('base64', () => {
  it('converts a body of several megabytes in slices, byte for byte', () => {
    const bytes = new Uint8Array(3 * 1024 * 1024 + 7).map((_, i) => (i * 31) % 256);
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    expect(Buffer.from(base64ToBytes(text)).equals(Buffer.from(bytes))).toBe(true);
  });
});

describe('the roads inside the shell', () => {
  let shell: OfflineShell;
  let t: Transport;
  let net: ScriptedNetwork;
  let appFetch: ReturnType<typeof vi.fn<(args: Record<string, unknown>) => unknown>>;

  beforeEach(async () => {
    net = scriptedNetwork();
    shell = installOfflineShell({ send: net.fetch });
    appFetch = vi.fn((args: Record<string, unknown>): HttpResponse | Promise<never> => {
      const request = args.request as HttpRequest;
      return { status: 201, headers: [['Content-Type', 'application/json'], ['X-Echo', request.method]], body_b64: btoa('{"ok":true}') };
    });
    shell.answer('app_fetch', appFetch);
    t = await freshTransport();
  });
  afterEach(() => shell.remove());

  const useProxy = (answer: boolean | (() => never)) =>
    shell.answer('should_use_proxy_fetch', typeof answer === 'function' ? answer : () => answer);

  it('sends through the HTTP bridge without a system proxy', async () => {
    useProxy(false);
    net.on('/api/v14/user_scope_params', json({ result: {} }));
    const response = await t.nativeFetch('http://api.test/api/v14/user_scope_params');
    expect(response.status).toBe(200);
    expect(appFetch).not.toHaveBeenCalled();
  });

  it('the HTTP bridge carries form data with its boundary, streams the answer and stops when the caller aborts', async () => {
    useProxy(false);
    net.on('/upload', (request) => json({ received: request.body, type: request.headers['content-type'] }));
    const form = new FormData();
    form.append('title', 'Notes');
    const answer = await (await t.nativeFetch('http://api.test/upload', { method: 'POST', body: form })).json();
    expect(answer.type).toMatch(/^multipart\/form-data; boundary=/);
    expect(answer.received).toContain('name="title"');

    const big = 'x'.repeat(200_000);
    net.on('/big', new Response(big, { status: 200 }));
    expect(await (await t.adaptiveFetch('http://api.test/big')).text()).toBe(big);

    net.on('/slow', 'hang');
    const controller = new AbortController();
    const slow = t.adaptiveFetch('http://api.test/slow', { signal: controller.signal });
    await vi.waitFor(() => expect(net.sent.some((r) => r.url.endsWith('/slow'))).toBe(true));
    controller.abort();
    await expect(slow).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.calls.map((c) => c.command)).toContain('plugin:http|fetch_cancel');
  });

  it('behind a system proxy sends JSON through app_fetch and uploads with form data through the HTTP bridge', async () => {
    useProxy(true);
    const response = await t.nativeFetch('http://api.test/api/v14/report', {
      method: 'post',
      headers: new Headers({ 'Content-Type': 'application/json' }),
      body: { a: 'ü' },
    });
    expect(response.status).toBe(201);
    expect(response.headers.get('X-Echo')).toBe('POST');
    expect(await response.json()).toEqual({ ok: true });
    const { request } = appFetch.mock.calls[0]![0] as { request: HttpRequest };
    expect(request).toEqual({
      url: 'http://api.test/api/v14/report',
      method: 'POST',
      headers: [['content-type', 'application/json']],
      body_b64: bytesToBase64(new TextEncoder().encode('{"a":"ü"}')),
    });

    net.on('/upload', json({ result: { userUploadId: 'x' } }));
    const form = new FormData();
    form.append('file', new Blob(['bytes']), 'f.pdf');
    await t.nativeFetch('http://api.test/upload', { method: 'POST', body: form });
    expect(appFetch).toHaveBeenCalledTimes(1);
    expect(net.sent.map((r) => r.url)).toEqual(['http://api.test/upload']);
  });

  it('asks for the proxy once per page load, and a failed question means no proxy', async () => {
    const asked = vi.fn(() => true);
    shell.answer('should_use_proxy_fetch', asked);
    await Promise.all([t.shouldUseProxyFetch(), t.shouldUseProxyFetch()]);
    expect(await t.shouldUseProxyFetch()).toBe(true);
    expect(asked).toHaveBeenCalledTimes(2);

    t = await freshTransport();
    useProxy(() => {
      throw 'Command should_use_proxy_fetch not found';
    });
    expect(await t.shouldUseProxyFetch()).toBe(false);
  });

  it.each([
    ['a text, as UTF-8', 'ü', [0xc3, 0xbc]],
    ['an array buffer', new Uint8Array([1, 2, 3]).buffer, [1, 2, 3]],
    ['exactly the bytes of a view', new Uint8Array([9, 1, 2, 9]).subarray(1, 3), [1, 2]],
    ['a blob', new Blob([new Uint8Array([7, 8])]), [7, 8]],
    ['no body', undefined, null],
  ])('the proxy road carries %s', async (_case, body, bytes) => {
    await t.proxyFetch('http://api.test/x', { method: 'PUT', body: body as BodyInit | undefined });
    const { request } = appFetch.mock.calls[0]![0] as { request: HttpRequest };
    expect(request.body_b64 === null ? null : [...base64ToBytes(request.body_b64)]).toEqual(bytes);
  });

  it('refuses a body it cannot carry', async () => {
    await expect(t.proxyFetch('http://api.test/x', { method: 'POST', body: new URLSearchParams('a=1') })).rejects.toThrow(
      'Unsupported body type for proxy-fetch path',
    );
  });

  it('drops a received header the page refuses and keeps the rest of the answer', async () => {
    shell.answer('app_fetch', () => ({
      status: 500,
      headers: [['Bad Name', 'x'], ['X-Good', 'yes'], ['Set-Cookie', 'a=1'], ['Set-Cookie', 'b=2']],
      body_b64: btoa('oops'),
    }));
    const response = await t.proxyFetch('http://api.test/x');
    expect(response.status).toBe(500);
    expect([...response.headers]).toEqual([['set-cookie', 'a=1'], ['set-cookie', 'b=2'], ['x-good', 'yes']]);
    expect(await response.text()).toBe('oops');
  });

  it('passes the shell\'s failure text on unchanged, and gives up at once when the caller aborts', async () => {
    shell.answer('app_fetch', () => Promise.reject('WinHttpSendRequest failed: The server name or address could not be resolved'));
    await expect(t.proxyFetch('http://api.test/x')).rejects.toBe('WinHttpSendRequest failed: The server name or address could not be resolved');

    shell.answer('app_fetch', () => new Promise(() => {}));
    const controller = new AbortController();
    const sent = t.proxyFetch('http://api.test/x', { signal: controller.signal });
    controller.abort();
    await expect(sent).rejects.toMatchObject({ name: 'AbortError' });
  });

  it('sends through the page\'s own fetch when asked to, or outside the shell', async () => {
    const standard = vi.spyOn(globalThis, 'fetch').mockImplementation(async () => new Response('plain'));
    t = await freshTransport();
    expect(await (await t.nativeFetch('http://api.test/x', { useNative: false })).text()).toBe('plain');
    shell.remove();
    expect(await (await t.ensureWrappedFetch()('http://api.test/y')).text()).toBe('plain');
    expect(standard).toHaveBeenCalledTimes(2);
    standard.mockRestore();
    shell = installOfflineShell({ send: net.fetch });
  });

  it('patches a library\'s fetch so its requests take the transport', async () => {
    net.on('/api/v14/thing', json({ result: 1 }, 404));
    const library: Record<string, unknown> = { fetch: () => Promise.resolve(new Response('untouched')) };
    t.patchFetch(library);
    await expect((library.fetch as typeof fetch)('http://api.test/api/v14/thing')).rejects.toMatchObject({ status: 404 });
  });
});
