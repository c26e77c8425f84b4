// @vitest-environment node
// Node's form data, files and form parser are the ones a server reads such a body with.
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { shellFetch } from './http';
import { multipartBody } from './multipart';
import { installShellDouble, removeShellDouble } from './shellDouble';

beforeAll(() => {
  (globalThis as { window?: unknown }).window ??= globalThis;
});
afterEach(() => removeShellDouble());

/** What the HTTP bridge was handed for the request: its headers and body bytes. */
async function sent(init: RequestInit): Promise<{ contentType: string | null; bytes: Uint8Array<ArrayBuffer> }> {
  const double = installShellDouble({
    answers: {
      'plugin:http|fetch': () => 1,
      'plugin:http|fetch_send': ({ rid }: { rid: number }) => ({ status: 200, statusText: '', url: 'https://api.example/upload', headers: [], rid }),
      'plugin:http|fetch_read_body': null,
      'plugin:http|fetch_cancel': null,
      'plugin:http|fetch_cancel_body': null,
    },
  });
  await shellFetch('https://api.example/upload', init);
  const { args, bytes } = double.calls[0]!;
  const { headers } = (args as { clientConfig: { headers: [string, string][] } }).clientConfig;
  return { contentType: new Headers(headers).get('content-type'), bytes: new Uint8Array(await (bytes as Blob).arrayBuffer()) };
}

describe('form data through the HTTP bridge', () => {
  it('is written out as multipart by the page, files included, and reads back as the same form', async () => {
    const form = new FormData();
    form.append('title', 'Notes "week 1"\r\nand more');
    form.append('file', new File([new Uint8Array([0, 255, 37, 80])], 'my "notes".pdf', { type: 'application/pdf' }));
    form.append('blob', new Blob(['raw']));
    const { contentType, bytes } = await sent({ method: 'POST', body: form });
    expect(contentType).toMatch(/^multipart\/form-data; boundary=-+LumenleafFormBoundary[0-9a-f]{24}$/);
    const parsed = await new Response(bytes, { headers: { 'Content-Type': contentType! } }).formData();
    expect(parsed.get('title')).toBe('Notes "week 1"\r\nand more');
    const file = parsed.get('file') as File;
    expect([file.name, file.type, [...new Uint8Array(await file.arrayBuffer())]]).toEqual(['my "notes".pdf', 'application/pdf', [0, 255, 37, 80]]);
    expect([(parsed.get('blob') as File).type, await (parsed.get('blob') as File).text()]).toEqual(['application/octet-stream', 'raw']);
  });

  it('refers to the form\'s files rather than holding a copy of them', async () => {
    const file = new File([new Uint8Array(1 << 20)], 'big.bin');
    const form = new FormData();
    form.append('file', file);
    const { body } = multipartBody(form);
    // Blob.slice of a blob built over the file is the file's own bytes, wherever they live.
    const head = (await body.slice(0, 200).text()).indexOf('\r\n\r\n') + 4;
    expect(body.size).toBe(head + file.size + (await body.slice(head + file.size).text()).length);
    expect([...new Uint8Array(await body.slice(head, head + 4).arrayBuffer())]).toEqual([0, 0, 0, 0]);
  });

  it('keeps a content type the caller gave', async () => {
    const form = new FormData();
    form.append('a', 'b');
    const { contentType } = await sent({ method: 'PUT', body: form, headers: { 'Content-Type': 'multipart/form-data; boundary=own' } });
    expect(contentType).toBe('multipart/form-data; boundary=own');
  });
});
