import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshTransport, type Transport } from '../testSupport/freshTransport';
import { installOfflineShell, type OfflineShell } from '../testSupport/offlineShell';
import { json, scriptedNetwork, type ScriptedNetwork } from '../testSupport/scriptedNetwork';
import type { CallBytes } from '@lumenleaf/shell-bridge';
import { base64ToBytes } from './base64';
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
  it('decodes an answer of several megabytes byte for byte', () => {
    const bytes = new Uint8Array(3 * 1024 * 1024 + 7).map((_, i) => (i * 31) % 256);
    expect(Buffer.from(base64ToBytes(Buffer.from(bytes).toString('base64'))).equals(Buffer.from(bytes))).toBe(true);
  });
});

/** The bytes a call carried, as the shell receives them. */
async function received(bytes: CallBytes | undefined): Promise<string | null> {
  if (bytes === undefined) return null;
  const buffer = ArrayBuffer.isView(bytes)
    ? bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)
    : bytes instanceof Blob
      ? await bytes.arrayBuffer()
      : bytes;
  return Buffer.from(buffer as ArrayBuffer).toString('latin1');
}

describe('the roads inside the shell', () => {
  let shell: OfflineShell;
  let t: Transport;
  let net: ScriptedNetwork;
  let appFetch: ReturnType<typeof vi.fn<(args: Record<string, unknown>, bytes?: CallBytes) => unknown>>;

  beforeEach(async () => {
    net = scriptedNetwork();
    shell = installOfflineShell({ send: net.fetch });
    appFetch = vi.fn((args: Record<string, unknown>, _bytes?: CallBytes): HttpResponse | Promise<never> => {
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

  it('behind a system proxy sends JSON through app_fetch, its body as the bytes beside the record', async () => {
    useProxy(true);
    const response = await t.nativeFetch('http://api.test/api/v14/report', {
      method: 'post',
      headers: new Headers({ 'Content-Type': 'application/json' }),
      body: { a: 'ü' },
    });
    expect(response.status).toBe(201);
    expect(response.headers.get('X-Echo')).toBe('POST');
    expect(await response.json()).toEqual({ ok: true });
    const [{ request }, bytes] = appFetch.mock.calls[0]! as [{ request: HttpRequest }, CallBytes];
    expect(request).toEqual({
      url: 'http://api.test/api/v14/report',
      method: 'POST',
      headers: [['content-type', 'application/json']],
      body_b64: null,
    });
    expect(Buffer.from((await received(bytes))!, 'latin1').toString('utf8')).toBe('{"a":"ü"}');
  });

  // Which road each kind of body takes, with and without a system proxy, and what arrives.
  const stream = () =>
    new ReadableStream<Uint8Array>({
      start(controller) {
        controller.enqueue(new Uint8Array([1, 2]));
        controller.enqueue(new Uint8Array([3]));
        controller.close();
      },
    });
  const form = () => {
    const data = new FormData();
    data.append('file', new File([new Uint8Array([0, 255, 10])], 'f.pdf', { type: 'application/pdf' }));
    return data;
  };
  const bodies: [string, () => BodyInit, string, string | null][] = [
    ['a JSON text', () => '{"a":1}', '{"a":1}', 'text/plain;charset=UTF-8'],
    ['bytes', () => new Uint8Array([9, 1, 2, 9]).subarray(1, 3), '\x01\x02', null],
    ['a blob', () => new Blob([new Uint8Array([7, 8])], { type: 'image/png' }), '\x07\x08', 'image/png'],
    ['form data', form, 'parsed back as the same form', 'multipart/form-data; boundary=-'],
    ['URL-encoded parameters', () => new URLSearchParams({ a: '1 2', b: 'ü' }), 'a=1+2&b=%C3%BC', 'application/x-www-form-urlencoded;charset=UTF-8'],
    ['a stream', stream, '\x01\x02\x03', null],
  ];
  for (const proxied of [true, false]) {
    it.each(bodies)(`${proxied ? 'behind a system proxy' : 'without a proxy'} %s takes ${proxied ? 'app_fetch' : 'the HTTP bridge'}`, async (_kind, body, arrives, type) => {
      useProxy(proxied);
      net.on('/upload', json({ ok: true }));
      const response = await t.adaptiveFetch('http://api.test/upload', { method: 'POST', body: body() });
      expect(response.status).toBe(proxied ? 201 : 200);
      const commands = shell.calls.map((c) => c.command).filter((c) => c === 'app_fetch' || c === 'plugin:http|fetch');
      expect(commands).toEqual([proxied ? 'app_fetch' : 'plugin:http|fetch']);
      const call = shell.calls.find((c) => c.command === commands[0])!;
      const headers = proxied
        ? (call.args as { request: HttpRequest }).request.headers
        : (call.args as { clientConfig: { headers: [string, string][] } }).clientConfig.headers;
      const sentType = headers.find(([name]) => name.toLowerCase() === 'content-type')?.[1] ?? null;
      if (type === null) expect(sentType).toBeNull();
      else expect(sentType).toContain(type);
      const carried = await received(call.bytes);
      if (body() instanceof FormData) {
        const parsed = await new Response(Buffer.from(carried!, 'latin1'), { headers: { 'Content-Type': sentType! } }).formData();
        const file = parsed.get('file') as File;
        expect([file.name, file.type, [...new Uint8Array(await file.arrayBuffer())]]).toEqual(['f.pdf', 'application/pdf', [0, 255, 10]]);
      } else {
        expect(carried).toBe(arrives);
      }
      if (!proxied) expect(net.sent.at(-1)!.body).toBe(Buffer.from(carried!, 'latin1').toString('utf8'));
    });
  }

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
  ])('the proxy road carries %s as the bytes beside the record', async (_case, body, bytes) => {
    await t.proxyFetch('http://api.test/x', { method: 'PUT', body: body as BodyInit | undefined });
    const [{ request }, carried] = appFetch.mock.calls[0]! as [{ request: HttpRequest }, CallBytes | undefined];
    expect(request.body_b64).toBeNull();
    const text = await received(carried);
    expect(text === null ? null : [...Buffer.from(text, 'latin1')]).toEqual(bytes);
  });

  it('refuses a body it cannot carry', async () => {
    await expect(t.proxyFetch('http://api.test/x', { method: 'POST', body: 42 as unknown as BodyInit })).rejects.toThrow(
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
