import { createHash } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LoggedRequest } from './control/scripts';
import { startServers, type LocalServers } from './start';

let servers: LocalServers;
const url = (service: string, path: string) => `${servers.urls[service]}${path}`;
const control = (path: string, init?: RequestInit) => fetch(url('control', path), init);
const loggedRequests = async (query: string): Promise<LoggedRequest[]> =>
  ((await (await control(`/control/requests?${query}`)).json()) as { result: LoggedRequest[] }).result;
const script = (body: unknown) =>
  control('/control/scripts', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });

async function tokenFor(email: string): Promise<string> {
  const answer = await control('/control/tokens', {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email }),
  });
  return ((await answer.json()) as { result: { accessToken: string } }).result.accessToken;
}

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await control('/control/reset', { method: 'POST' });
});

describe('startServers', () => {
  it('listens on free loopback ports under localhost', () => {
    expect(Object.keys(servers.urls).sort()).toEqual(['accounts', 'api', 'content', 'control']);
    for (const base of Object.values(servers.urls)) expect(base).toMatch(/^http:\/\/localhost:\d+$/);
  });

  it('fails clearly on a port that is taken', async () => {
    const taken = Number(new URL(servers.urls.api!).port);
    await expect(startServers({ ports: { control: 0, content: 0, api: taken } })).rejects.toThrow(/EADDRINUSE/);
  });
});

describe('content service', () => {
  const book = '/lqs/bookbytes/river-atlas.pdf';

  it('serves a whole sample book with its length', async () => {
    const answer = await fetch(url('content', book));
    const bytes = new Uint8Array(await answer.arrayBuffer());
    expect(answer.status).toBe(200);
    expect(answer.headers.get('content-type')).toBe('application/pdf');
    expect(answer.headers.get('accept-ranges')).toBe('bytes');
    expect(Number(answer.headers.get('content-length'))).toBe(bytes.length);
    expect(new TextDecoder().decode(bytes.subarray(0, 5))).toBe('%PDF-');
  });

  it.each([
    ['the first bytes', 'bytes=0-99', 0, 100],
    ['a middle slice', 'bytes=1000-1499', 1000, 500],
    ['the last bytes', 'bytes=-64', -64, 64],
  ])('answers a range for %s with 206', async (_case, range, start, length) => {
    const whole = new Uint8Array(await (await fetch(url('content', book))).arrayBuffer());
    const answer = await fetch(url('content', book), { headers: { range } });
    const part = new Uint8Array(await answer.arrayBuffer());
    const from = start < 0 ? whole.length + start : start;
    expect(answer.status).toBe(206);
    expect(answer.headers.get('content-range')).toBe(`bytes ${from}-${from + length - 1}/${whole.length}`);
    expect(part).toEqual(whole.subarray(from, from + length));
  });

  it('refuses a range beyond the end with 416', async () => {
    const answer = await fetch(url('content', book), { headers: { range: 'bytes=99999999-' } });
    expect(answer.status).toBe(416);
  });

  it.each([
    ['a book', book, undefined],
    ['a range', book, 'bytes=0-9'],
    ['a missing file', '/lqs/bookbytes/nothing.pdf', undefined],
    ['a generated fixture', '/fixtures/corrupt.pdf', undefined],
  ])('forbids type sniffing on %s', async (_case, path, range) => {
    const answer = await fetch(url('content', path), { headers: range ? { range } : {} });
    await answer.arrayBuffer();
    expect(answer.headers.get('x-content-type-options')).toBe('nosniff');
  });

  it('lets the page read ranges across origins', async () => {
    const answer = await fetch(url('content', book), {
      method: 'OPTIONS',
      headers: { origin: 'http://localhost:4200', 'access-control-request-method': 'GET', 'access-control-request-headers': 'range' },
    });
    expect(answer.headers.get('access-control-allow-origin')).toBe('http://localhost:4200');
    expect(answer.headers.get('access-control-allow-headers')).toMatch(/Range/);
    const shell = await fetch(url('content', book), { headers: { origin: 'lmf://localhost' } });
    expect(shell.headers.get('access-control-allow-origin')).toBe('lmf://localhost');
    const foreign = await fetch(url('content', book), { headers: { origin: 'https://elsewhere.example' } });
    expect(foreign.headers.get('access-control-allow-origin')).toBeNull();
  });

  it('generates an EPUB whose first entry is its uncompressed mimetype', async () => {
    const bytes = new Uint8Array(await (await fetch(url('content', '/lqs/bookbytes/valley-stories.epub'))).arrayBuffer());
    expect(new TextDecoder().decode(bytes.subarray(30, 58))).toBe('mimetypeapplication/epub+zip');
  });

  it('describes each seeded book by the size and checksum of the file it serves', async () => {
    const book = servers.db.prepare("SELECT record FROM books WHERE record ->> 'title' = 'The River Atlas'").get() as { record: string };
    const record = JSON.parse(book.record);
    const bytes = Buffer.from(await (await fetch(record.downloadURI)).arrayBuffer());
    const bookbytes = record.lqsData.resources.find((resource: { type: string }) => resource.type === 'Bookbytes');
    expect(bookbytes.finalFileSize).toBe(bytes.length);
    expect(bookbytes.srcChecksum).toBe(createHash('sha256').update(bytes).digest('hex'));
  });
});

describe('REST stand-in', () => {
  it.each([
    ['no token', undefined, 'Missing bearer token'],
    ['a malformed token', 'Bearer not-a-jwt', 'Invalid or expired token'],
    ['another scheme', 'Basic c2FtOnNlY3JldA==', 'Missing bearer token'],
  ])('refuses %s with 401 and the envelope', async (_case, authorization, error) => {
    const answer = await fetch(url('api', '/api/v14/user_scope_params'), {
      headers: authorization ? { authorization } : {},
    });
    expect(answer.status).toBe(401);
    expect(await answer.json()).toEqual({ result: null, error });
  });

  it('refuses a token that has expired', async () => {
    const token = await tokenFor('sam.lee@riverbend.example');
    vi.useFakeTimers({ toFake: ['Date'] });
    try {
      vi.setSystemTime(Date.now() + 2 * 3600_000);
      const answer = await fetch(url('api', '/api/v14/user_scope_params'), { headers: { authorization: `Bearer ${token}` } });
      expect(answer.status).toBe(401);
    } finally {
      vi.useRealTimers();
    }
  });

  it('answers a demo user with a valid token', async () => {
    const token = await tokenFor('sam.lee@riverbend.example');
    const answer = await fetch(url('api', '/api/v14/user_scope_params'), { headers: { authorization: `Bearer ${token}` } });
    expect(answer.status).toBe(200);
    expect(await answer.json()).toEqual({ result: {} });
  });

  it('answers an unknown API path with 404 and the envelope', async () => {
    const token = await tokenFor('tessa.morgan@riverbend.example');
    const answer = await fetch(url('api', '/api/v14/no/such/thing'), { headers: { authorization: `Bearer ${token}` } });
    expect(answer.status).toBe(404);
    expect(await answer.json()).toEqual({ result: null, error: 'Not found' });
  });
});

describe('control endpoint', () => {
  const path = '/api/v14/user_scope_params';

  it('scripts a status with a body in place of the real answer', async () => {
    await script({ service: 'api', path, status: 503, body: { result: null, error: 'Maintenance' } });
    const answer = await fetch(url('api', path));
    expect(answer.status).toBe(503);
    expect(await answer.json()).toEqual({ result: null, error: 'Maintenance' });
  });

  it('scripts a refusal that comes with status 200', async () => {
    await script({ path, body: { result: null, error: 'Not allowed for students' } });
    const answer = await fetch(url('api', path));
    expect(answer.status).toBe(200);
    expect(await answer.json()).toEqual({ result: null, error: 'Not allowed for students' });
  });

  it('delays the real answer', async () => {
    await script({ service: 'content', path: '/lqs/thumbnail/*', delayMs: 300 });
    const started = performance.now();
    const answer = await fetch(url('content', '/lqs/thumbnail/river-atlas.png'));
    expect(answer.status).toBe(200);
    expect(answer.headers.get('content-type')).toBe('image/png');
    expect(performance.now() - started).toBeGreaterThanOrEqual(290);
  });

  it('drops the connection', async () => {
    await script({ service: 'content', path: '/lqs/bookbytes/river-atlas.pdf', drop: true });
    await expect(fetch(url('content', '/lqs/bookbytes/river-atlas.pdf'))).rejects.toThrow();
  });

  it('retires a script after its number of answers, and the latest script wins', async () => {
    await script({ path, status: 500, times: 2 });
    await script({ path, status: 502, times: 1 });
    const statuses = [];
    for (let i = 0; i < 4; i++) statuses.push((await fetch(url('api', path))).status);
    expect(statuses).toEqual([502, 500, 500, 401]);
  });

  it('refuses a script without a path', async () => {
    expect((await script({ status: 500 })).status).toBe(400);
  });

  it('logs every request with its body, keeping credentials out', async () => {
    await fetch(url('api', path), {
      method: 'POST',
      headers: { authorization: 'Bearer secret-token', cookie: 'sid=abc; theme=dark', 'content-type': 'application/json' },
      body: JSON.stringify({ hello: 'world' }),
    });
    await fetch(url('content', '/lqs/thumbnail/river-atlas.png'));
    const log = await loggedRequests('service=api');
    expect(log).toHaveLength(1);
    expect(log[0]).toMatchObject({ service: 'api', method: 'POST', path, body: '{"hello":"world"}' });
    expect(log[0]!.headers.authorization).toBe('Bearer [redacted]');
    expect(log[0]!.headers.cookie).toBe('sid=[redacted]; theme=[redacted]');
    const all = await loggedRequests('path=/lqs/*');
    expect(all.map((entry) => entry.service)).toEqual(['content']);
  });

  it('stops a service, so its clients meet a refused connection, and starts it again on its port', async () => {
    const probe = () => fetch(url('accounts', '/.well-known/openid-configuration'), { method: 'HEAD' });
    expect((await probe()).status).toBe(200);
    expect((await control('/control/services/accounts/stop', { method: 'POST' })).status).toBe(204);
    await expect(probe()).rejects.toThrow();
    expect((await control('/control/services/accounts/start', { method: 'POST' })).status).toBe(204);
    expect((await probe()).status).toBe(200);
    expect((await control('/control/services/control/stop', { method: 'POST' })).status).toBe(400);
  });

  it('puts the demo data back on reset', async () => {
    servers.db.prepare('DELETE FROM clouds').run();
    await control('/control/reset', { method: 'POST' });
    const names = servers.db.prepare("SELECT record ->> 'name' AS name FROM clouds ORDER BY name").all();
    expect(names).toEqual([{ name: 'Year 10 Science' }, { name: 'Year 9 English' }]);
  });
});
