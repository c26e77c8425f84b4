// The development feedback endpoint as the page meets it from a browser: the preflight, the record kept
// whole and logged, scripted answers, and no CORS for other sites.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startServers, type LocalServers } from '../start';

let servers: LocalServers;
const PAGE = 'http://localhost:4200';
const post = (body: string, origin = PAGE) =>
  fetch(`${servers.urls.control}/add-feedback`, { method: 'POST', headers: { Origin: origin, 'Content-Type': 'application/json' }, body });
const control = async (path: string) => ((await (await fetch(`${servers.urls.control}${path}`)).json()) as { result: unknown[] }).result;

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
});

describe('POST /add-feedback', () => {
  it('answers the preflight and the record with CORS for the page, keeps the record whole and logs it', async () => {
    const preflight = await fetch(`${servers.urls.control}/add-feedback`, {
      method: 'OPTIONS',
      headers: { Origin: PAGE, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type' },
    });
    expect(preflight.status).toBe(204);
    expect(preflight.headers.get('access-control-allow-origin')).toBe(PAGE);

    const record = { type: 'Bug', feedbackTitle: 'Tiles overlap', email: 'sam.lee@riverbend.example', appName: 'WebApp', origin: PAGE, image: 'A'.repeat(200_000) };
    const answer = await post(JSON.stringify(record));
    expect(answer.status).toBe(200);
    expect(answer.headers.get('access-control-allow-origin')).toBe(PAGE);
    expect(await control('/control/feedback')).toEqual([record]);
    expect(await control('/control/requests?path=/add-feedback&method=POST')).toHaveLength(1);
  });

  it('gives a scripted answer in its place, and keeps nothing', async () => {
    await fetch(`${servers.urls.control}/control/scripts`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ service: 'control', path: '/add-feedback', status: 500, body: { error: 'Down' }, times: 1 }),
    });
    const answer = await post('{"feedbackTitle":"x"}');
    expect(answer.status).toBe(500);
    expect(answer.headers.get('access-control-allow-origin')).toBe(PAGE);
    expect(await control('/control/feedback')).toEqual([]);
  });

  it.each([
    ['a body that is not JSON', 'not json', 400],
    ['a body that is a list', '[1]', 400],
  ])('refuses %s', async (_case, body, status) => {
    expect((await post(body)).status).toBe(status);
    expect(await control('/control/feedback')).toEqual([]);
  });

  it('gives another site no CORS headers', async () => {
    const answer = await post('{"feedbackTitle":"x"}', 'https://elsewhere.example');
    expect(answer.headers.get('access-control-allow-origin')).toBeNull();
  });
});
