import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startServers, type LocalServers } from '../start';

let servers: LocalServers;
let folder: string;
const url = (path: string) => `${servers.urls.content}/test${path}`;
const isPattern = (bytes: Uint8Array) => bytes.every((byte, i) => byte === i % 251);

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'lumenleaf-tls-'));
  execFileSync('openssl', [
    'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-days', '1',
    '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost,IP:127.0.0.1',
    '-keyout', join(folder, 'key.pem'), '-out', join(folder, 'cert.pem'),
  ], { stdio: 'ignore' });
  servers = await startServers({ tls: { certFile: join(folder, 'cert.pem'), keyFile: join(folder, 'key.pem') } });
});
afterAll(async () => {
  await servers?.stop();
  rmSync(folder, { recursive: true, force: true });
});

describe('content test endpoints', () => {
  it.each([
    ['/file/300000', '300000'],
    ['/file/70000?length=no', null],
    ['/slow/3000?chunk=1000&delay=20', '3000'],
  ])('%s streams the pattern with Content-Length %s', async (path, length) => {
    const answer = await fetch(url(path));
    const bytes = new Uint8Array(await answer.arrayBuffer());
    expect(answer.status).toBe(200);
    expect(answer.headers.get('content-length')).toBe(length);
    expect(bytes.length).toBe(Number(/\/(\d+)/.exec(path)![1]));
    expect(isPattern(bytes)).toBe(true);
  });

  it('drops the connection halfway through an announced body', async () => {
    const answer = await fetch(url('/drop/400000'));
    expect(answer.headers.get('content-length')).toBe('400000');
    await expect(answer.arrayBuffer()).rejects.toThrow();
  });

  it.each([
    ['/status/404', 404, 'status 404'],
    ['/status/500', 500, 'status 500'],
    ['/status/204', 204, ''],
    ['/status/99', 400, 'The status must be from 200 to 599'],
    ['/file/12a', 400, 'The size must be a whole number of bytes'],
    ['/redirect', 400, 'Name the target with ?to='],
  ])('%s answers %i', async (path, status, body) => {
    const answer = await fetch(url(path));
    expect(answer.status).toBe(status);
    expect(await answer.text()).toBe(body);
  });

  it('sends several Set-Cookie headers in order', async () => {
    const answer = await fetch(url('/cookies'));
    expect(answer.headers.getSetCookie()).toEqual(['a=1; Path=/', 'b=2; Path=/']);
  });

  it('echoes the request as it was sent', async () => {
    const answer = await fetch(url('/echo?q=1'), { method: 'PATCH', headers: { 'X-One': '1' }, body: 'hello' });
    const echo = (await answer.json()) as { headers: [string, string][] };
    expect(echo).toMatchObject({ method: 'PATCH', path: '/test/echo?q=1', body_b64: Buffer.from('hello').toString('base64') });
    expect(echo.headers).toContainEqual(['X-One', '1']);
  });

  it('refuses every time, counting the requests of each URL', async () => {
    for (const request of [1, 2]) {
      const answer = await fetch(url('/refuse/Negotiate?count'), { headers: { authorization: 'Negotiate abc' } });
      expect(answer.status).toBe(401);
      expect(answer.headers.get('www-authenticate')).toBe('Negotiate');
      expect(await answer.json()).toEqual({ request, authorization: 'Negotiate abc' });
    }
  });

  it('redirects to the given URL', async () => {
    const answer = await fetch(url('/redirect?to=/test/status/500'), { redirect: 'manual' });
    expect(answer.status).toBe(302);
    expect(answer.headers.get('location')).toBe('/test/status/500');
  });

  it('answers over https too when given a certificate', async () => {
    const base = servers.urls['content-tls']!;
    expect(base).toMatch(/^https:\/\/localhost:\d+$/);
    const body = await new Promise<string>((resolve, reject) => {
      get(`${base}/test/status/500`, { ca: readFileSync(join(folder, 'cert.pem')) }, (res) => {
        let text = '';
        res.on('data', (chunk) => (text += chunk));
        res.on('end', () => resolve(`${res.statusCode} ${text}`));
      }).on('error', reject);
    });
    expect(body).toBe('500 status 500');
  });
});
