import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { demoUsers } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { FEED_PATH } from './feedRoutes';
import type { PublishedRelease } from './releases';

let servers: LocalServers;
let dir: string;
const feed = (query = '?brand=lumenleaf&target=linux-x86_64&currentVersion=6.1.14') => `${servers.urls.api}${FEED_PATH}${query}`;
const control = (path: string, init?: RequestInit) => fetch(`${servers.urls.control}${path}`, init);
const publish = (release: unknown) =>
  control('/control/updates', { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify(release) });

const installer = Buffer.from('#!/bin/sh\n' + 'x'.repeat(100_000));

// The raw response: status, headers and body pieces as they arrived.
function get(url: string): Promise<{ status: number; headers: Record<string, unknown>; pieces: number; body: Buffer }> {
  return new Promise((resolve, reject) => {
    request(url, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode!, headers: res.headers, pieces: chunks.length, body: Buffer.concat(chunks) }));
    })
      .on('error', reject)
      .end();
  });
}

function release(): PublishedRelease {
  return {
    manifest: {
      version: '6.2.0',
      notes: 'Faster search',
      mandatory: false,
      platforms: { 'linux-x86_64': { signature: 'c2ln', url: `${servers.urls.api}${FEED_PATH}/installers/Lumenleaf_6.2.0.run` } },
    },
    installers: [{ name: 'Lumenleaf_6.2.0.run', path: join(dir, 'Lumenleaf_6.2.0.run') }],
  };
}

beforeAll(async () => {
  servers = await startServers();
  dir = await mkdtemp(join(tmpdir(), 'lmf-feed-'));
  await writeFile(join(dir, 'Lumenleaf_6.2.0.run'), installer);
});
afterAll(async () => {
  await servers?.stop();
  await rm(dir, { recursive: true, force: true });
});
beforeEach(async () => {
  await control('/control/reset', { method: 'POST' });
});

describe('update feed', () => {
  it('offers nothing until a release is published, then its manifest, without a token', async () => {
    expect((await fetch(feed())).status).toBe(204);
    expect((await publish(release())).status).toBe(201);
    const answer = await fetch(feed());
    expect(answer.status).toBe(200);
    expect(await answer.json()).toEqual(release().manifest);
    await control('/control/updates', { method: 'DELETE' });
    expect((await fetch(feed())).status).toBe(204);
  });

  it('takes a valid token and refuses an invalid one', async () => {
    await publish(release());
    const issued = await control('/control/tokens', { method: 'POST', body: JSON.stringify({ email: demoUsers()[0]!.email }) });
    const token = ((await issued.json()) as { result: { accessToken: string } }).result.accessToken;
    expect((await fetch(feed(), { headers: { authorization: `Bearer ${token}` } })).status).toBe(200);
    expect((await fetch(feed(), { headers: { authorization: 'Bearer forged' } })).status).toBe(401);
    const logged = (await (await control(`/control/requests?path=${FEED_PATH}`)).json()) as {
      result: { query: Record<string, string> }[];
    };
    expect(logged.result[0]!.query).toEqual({ brand: 'lumenleaf', target: 'linux-x86_64', currentVersion: '6.1.14' });
  });

  it('sends a manifest text as it stands', async () => {
    await publish({ manifestText: '\uFEFF{"version":"6.2.0"}' });
    const answer = await fetch(feed());
    expect(answer.status).toBe(200);
    expect(Buffer.from(await answer.arrayBuffer()).subarray(0, 3)).toEqual(Buffer.from([0xef, 0xbb, 0xbf]));
  });

  it('serves the installer with its length, throttled in pieces, or without a length', async () => {
    await publish(release());
    const url = release().manifest!.platforms!['linux-x86_64']!.url;
    const whole = await get(url);
    expect(whole.status).toBe(200);
    expect(whole.headers['content-length']).toBe(String(installer.length));
    expect(whole.body.equals(installer)).toBe(true);

    const slow = release();
    slow.installers![0]!.delivery = { pieceBytes: 10_000, pauseMs: 5, announceLength: false };
    await publish(slow);
    const started = Date.now();
    const pieces = await get(url);
    expect(pieces.headers['content-length']).toBeUndefined();
    expect(pieces.headers['transfer-encoding']).toBe('chunked');
    expect(pieces.body.equals(installer)).toBe(true);
    expect(pieces.pieces).toBeGreaterThanOrEqual(5);
    expect(Date.now() - started).toBeGreaterThanOrEqual(40);

    expect((await get(`${servers.urls.api}${FEED_PATH}/installers/other.run`)).status).toBe(404);
  });

  it('refuses a release it cannot serve', async () => {
    for (const bad of [{}, { manifest: {}, manifestText: '' }, { manifestText: 'x', installers: [{ name: '../x', base64: '' }] }, { manifestText: 'x', installers: [{ name: 'a.run' }] }]) {
      expect((await publish(bad)).status).toBe(400);
    }
  });
});
