import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { freshTransport, type Transport } from '../testSupport/freshTransport';
import { installFileCacheShell, type FileCacheShell } from '../testSupport/fileCacheShell';
import { cacheFilePath, getContentType, sanitizeUrlToFilename } from './cacheFileName';

const CONTENT = 'https://content.lumenleaf.example/lqs/bookbytes';
const bytes = (...values: number[]) => new Uint8Array(values);
const settle = () => new Promise((done) => setTimeout(done, 5));

function clearRegistries() {
  for (const key of Object.keys(window)) if (key.startsWith('__lmf_')) delete (window as unknown as Record<string, unknown>)[key];
}

describe('the cache file name rule', () => {
  it.each([
    ['https://content.lumenleaf.example/lqs/bookbytes/atlas.pdf', 'atlas.pdf'],
    ['https://other.example/a/b/atlas.pdf', 'atlas.pdf'],
    ['https://content.lumenleaf.example/lqs/atlas.pdf?v=2#p=3', 'atlas.pdf?v=2#p=3'],
    ['https://content.lumenleaf.example/lqs/', ''],
    ['https://content.lumenleaf.example/x/a:b.epub', 'a_b.epub'],
  ])('names %s %j', (url, name) => {
    expect(sanitizeUrlToFilename(url)).toBe(name);
  });

  it.each([
    ['https://h/x/atlas.PDF', 'application/pdf'],
    ['https://h/x/tales.epub', 'application/epub+zip'],
    ['https://h/x/song.oga', 'audio/ogg'],
    ['https://h/x/cover.jpg?size=2', 'application/octet-stream'],
    ['https://h/x/readme', 'application/octet-stream'],
  ])('gives %s the type %s', (url, type) => {
    expect(getContentType(url)).toBe(type);
  });

  it.each(['', '..', 'a..pdf', '/etc', '\\x'])('keeps the name %j out of the cache folder', (name) => {
    expect(cacheFilePath(name)).toBeUndefined();
  });
});

let shell: FileCacheShell;
let transport: Transport;

beforeEach(async () => {
  clearRegistries();
  shell = installFileCacheShell();
  transport = await freshTransport();
});
afterEach(() => shell.remove());

describe('the file cache', () => {

  const downloads = () => shell.calls.filter((c) => c.command === 'download_file_to_memory');

  it('downloads a book once into memory and reads it from disk the next time', async () => {
    const url = `${CONTENT}/atlas.pdf`;
    shell.serve(url, bytes(1, 2, 3));
    const starts: unknown[] = [];
    const first = await transport.handleNativeFetch(url, {
      headers: { Authorization: 'Bearer t' },
      onDownloadStart: (start) => starts.push(start),
    });
    expect(first.status).toBe(200);
    expect(first.headers.get('Content-Type')).toBe('application/pdf');
    expect(new Uint8Array(await first.arrayBuffer())).toEqual(bytes(1, 2, 3));
    const [call] = downloads();
    expect(call!.args).toMatchObject({ url, filename: 'atlas.pdf', headers: { Authorization: 'Bearer t' } });
    expect(call!.args.id).toMatch(/^\d+-0\.\d+/);
    expect(starts).toEqual([{ id: call!.args.id, url, filename: 'atlas.pdf' }]);

    await settle();
    expect(await transport.isFileCached(url)).toBe(true);
    const second = await transport.handleNativeFetch(url);
    expect(new Uint8Array(await second.arrayBuffer())).toEqual(bytes(1, 2, 3));
    expect(downloads()).toHaveLength(1);
  });

  it('passes each listener the progress of its own download only', async () => {
    const [a, b] = [`${CONTENT}/a.pdf`, `${CONTENT}/b.pdf`];
    shell.serve(a, bytes(1));
    shell.serve(b, bytes(2));
    shell.hold();
    const seen = { a: [] as number[], b: [] as number[] };
    const fetchA = transport.handleNativeFetch(a, { onProgress: (p) => seen.a.push(p) });
    const fetchB = transport.handleNativeFetch(b, { onProgress: (p) => seen.b.push(p) });
    await settle();
    const [idA, idB] = downloads().map((c) => c.args.id);
    shell.emit('download-progress', { bytes_received: 1, total_bytes: 4, percentage: 25, id: idA });
    shell.emit('download-progress', { bytes_received: 3, total_bytes: 4, percentage: 75, id: idB });
    shell.release();
    await Promise.all([fetchA, fetchB]);
    expect(seen).toEqual({ a: [25, 100], b: [75, 100] });
  });

  it('rejects with the shell text when the download fails, and starts the probe only for network failures', async () => {
    const url = `${CONTENT}/missing.pdf`;
    shell.serve(url, 'HTTP error: 404');
    await expect(transport.handleNativeFetch(url)).rejects.toThrow('HTTP error: 404');
    expect(transport.getIsOnline()).toBe(true);

    // No answer at all: the probe of the accounts server runs and fails too, so the page goes offline.
    await expect(transport.handleNativeFetch(`${CONTENT}/unreachable.pdf`)).rejects.toThrow('Failed to send request');
    await expect.poll(() => transport.getIsOnline()).toBe(false);
  });

  it('cancels a running download by its URL, and does nothing for a URL without one', async () => {
    const url = `${CONTENT}/big.epub`;
    shell.serve(url, bytes(9));
    shell.hold();
    const download = transport.handleNativeFetch(url);
    await settle();
    await transport.cancelNativeDownloadByUrl(`${CONTENT}/other.epub`);
    expect(shell.calls.some((c) => c.command === 'cancel_download')).toBe(false);
    await transport.cancelNativeDownloadByUrl(url);
    await expect(download).rejects.toThrow('Canceled');
    const cancel = shell.calls.find((c) => c.command === 'cancel_download');
    expect(cancel!.args.id).toBe(downloads()[0]!.args.id);
    shell.release();
  });

  it('gives a cached book as an asset URL with its size, and removes it', async () => {
    const url = `${CONTENT}/atlas.pdf`;
    expect(await transport.resolveNativeBookAssetInfo(url)).toBeNull();
    shell.cache('atlas.pdf', bytes(1, 2, 3, 4));
    expect(await transport.resolveNativeBookAssetInfo(url)).toEqual({
      assetUrl: `asset://localhost/${encodeURIComponent(join(shell.appData, 'lumenleaf', 'atlas.pdf'))}`,
      size: 4,
    });
    expect(await transport.deleteBookCache(url)).toBe(true);
    expect(existsSync(join(shell.appData, 'lumenleaf', 'atlas.pdf'))).toBe(false);
    expect(await transport.deleteBookCache(url)).toBe(true);
    expect(await transport.isFileCached(url)).toBe(false);
  });

  it('answers false and null when the bridge fails', async () => {
    shell.remove();
    window.__LMF_SHELL__ = { invoke: async () => Promise.reject('bridge down'), listen: async () => () => {} };
    expect(await transport.isFileCached(`${CONTENT}/a.pdf`)).toBe(false);
    expect(await transport.resolveNativeBookAssetUrl(`${CONTENT}/a.pdf`)).toBeNull();
    expect(await transport.deleteBookCache(`${CONTENT}/a.pdf`)).toBe(false);
    shell = installFileCacheShell();
  });
});

describe('media resolution', () => {

  const mediaDownloads = () => shell.calls.filter((c) => c.command === 'download_file');
  const thumb = (n: number) => `https://content.lumenleaf.example/lqs/thumbnail/t${n}.png`;

  it('runs at most 8 downloads at once, the rest in order, while a known cached file resolves at once', async () => {
    shell.cache('known.png', bytes(1));
    const known = thumb(99).replace('t99', 'known');
    await transport.resolveNativeMediaUrl(known, 'image/png');
    for (let n = 0; n < 20; n++) shell.serve(thumb(n), bytes(n));
    shell.hold();
    const all = Array.from({ length: 20 }, (_, n) => transport.resolveNativeMediaUrl(thumb(n), 'image/png'));
    await settle();
    expect(mediaDownloads().map((c) => c.args.url)).toEqual(Array.from({ length: 8 }, (_, n) => thumb(n)));
    await expect(transport.resolveNativeMediaUrl(known, 'image/png')).resolves.toMatch(/^asset:/);
    shell.release();
    const urls = await Promise.all(all);
    expect(mediaDownloads().map((c) => c.args.url)).toEqual(Array.from({ length: 20 }, (_, n) => thumb(n)));
    expect(urls.every((u) => u.startsWith('asset://localhost/'))).toBe(true);
    expect(transport.getCachedNativeMediaUrl(thumb(3))).toBe(urls[3]);
  });

  it('shares one resolution per source and serves audio through the media server', async () => {
    const song = 'https://content.lumenleaf.example/lqs/bookbytes/song.wav';
    shell.serve(song, bytes(1));
    const [a, b] = await Promise.all([transport.resolveNativeMediaUrl(song), transport.resolveNativeMediaUrl(song)]);
    expect(a).toBe(b);
    expect(a).toMatch(/^media:\/\/localhost\//);
    expect(mediaDownloads()).toHaveLength(1);
  });

  it('shows media of other hosts from where it is, without caching or downloading it', async () => {
    const remote = 'https://images.example.org/cover.png';
    await expect(transport.resolveNativeMediaUrl(remote, 'image/png')).resolves.toBe(remote);
    expect(shell.calls.filter((c) => c.command !== 'plugin:path|resolve_directory')).toEqual([]);
  });

  it('falls back to the fetched bytes, and to the source itself when that fails too', async () => {
    const failing = thumb(1);
    shell.serve(failing, 'HTTP error: 500');
    await expect(transport.resolveNativeMediaUrl(failing, 'image/png')).resolves.toBe(failing);

    const withQuery = `${thumb(2)}?v=3`;
    shell.serve(withQuery, 'Invalid filename: potential path traversal detected');
    shell.answer('should_use_proxy_fetch', () => true);
    shell.answer('app_fetch', () => ({ status: 200, headers: [], body_b64: Buffer.from([7, 7]).toString('base64') }));
    const fresh = await freshTransport();
    const url = await fresh.resolveNativeMediaUrl(withQuery, 'image/png');
    expect(url).toMatch(/^blob:/);
    expect(new Uint8Array(await (await fetch(url)).arrayBuffer())).toEqual(bytes(7, 7));
    expect(fresh.getCachedNativeMediaUrl(withQuery)).toBeNull();
    URL.revokeObjectURL(url);
  });
});
