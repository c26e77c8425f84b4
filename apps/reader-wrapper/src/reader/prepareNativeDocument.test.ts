import { installFileCacheShell, type FileCacheShell } from '@lumenleaf/fetch-wrapper/testing';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

const CONTENT = 'https://content.lumenleaf.example/lqs/bookbytes';
const book = (name: string) => `${CONTENT}/${name}`;
const pdfBytes = new TextEncoder().encode('%PDF-1.7 small');

let shell: FileCacheShell;

async function freshLoader() {
  vi.resetModules();
  const loader = await import('./prepareNativeDocument');
  const transport = await import('@lumenleaf/fetch-wrapper');
  const { lmfLogger } = await import('@lumenleaf/common/logger');
  lmfLogger.updateConfig({ level: 'NONE' });
  return { ...loader, transport };
}

// The first import compiles the loader and the whole transport, which on a busy machine takes longer
// than a case may; the cases after it only evaluate them again.
beforeAll(async () => {
  await import('./prepareNativeDocument');
  await import('@lumenleaf/fetch-wrapper');
}, 120_000);

beforeEach(() => {
  for (const key of Object.keys(window)) if (key.startsWith('__lmf_')) delete (window as unknown as Record<string, unknown>)[key];
  shell = installFileCacheShell();
});
afterEach(() => shell.remove());

const downloaded = () => shell.calls.some((c) => c.command === 'download_file_to_memory');

interface Case {
  name: string;
  file: string;
  online: boolean;
  cached?: Uint8Array;
  served?: Uint8Array | string;
  expected: { type?: string; data?: 'asset' | 'bytes'; error?: string; downloads: boolean };
}

const cases: Case[] = [
  { name: 'online and not cached: downloads the bytes', file: 'atlas.pdf', online: true, served: pdfBytes, expected: { type: 'PDF', data: 'bytes', downloads: true } },
  { name: 'a cached PDF: its asset URL, no request', file: 'atlas.pdf', online: true, cached: pdfBytes, expected: { type: 'PDF', data: 'asset', downloads: false } },
  { name: 'offline with a cached PDF: its asset URL', file: 'atlas.pdf', online: false, cached: pdfBytes, expected: { type: 'PDF', data: 'asset', downloads: false } },
  { name: 'offline with a cached EPUB: the bytes from disk', file: 'tales.epub', online: false, cached: pdfBytes, expected: { type: 'EPUB', data: 'bytes', downloads: false } },
  { name: 'offline and not cached: the offline error at once', file: 'atlas.pdf', online: false, served: pdfBytes, expected: { error: 'OfflineNotCached', downloads: false } },
  { name: 'an HTTP error from the shell', file: 'atlas.pdf', online: true, served: 'HTTP error: 404', expected: { error: 'DownloadError', downloads: true } },
  { name: 'no answer from the network, not cached', file: 'atlas.pdf', online: true, served: 'Failed to send request: error sending request for url', expected: { error: 'OfflineNotCached', downloads: true } },
  { name: 'an empty file', file: 'atlas.pdf', online: true, served: new Uint8Array(), expected: { error: 'DownloadError', downloads: true } },
  { name: 'an empty cached PDF: downloaded again, never handed over', file: 'atlas.pdf', online: true, cached: new Uint8Array(), served: pdfBytes, expected: { type: 'PDF', data: 'bytes', downloads: true } },
  { name: 'offline with an empty cached EPUB: as if not cached', file: 'tales.epub', online: false, cached: new Uint8Array(), served: pdfBytes, expected: { error: 'OfflineNotCached', downloads: false } },
];

// Each case loads the transport afresh, which takes a moment on a busy machine.
describe('prepareNativeDocument', { timeout: 20_000 }, () => {
  it.each(cases)('$name', async ({ file, online, cached, served, expected }) => {
    const { prepareNativeDocument, transport } = await freshLoader();
    if (!online) expect(await transport.verifyOnlineStatus()).toBe(false);
    if (cached) shell.cache(file, cached);
    if (served !== undefined) shell.serve(book(file), served);
    const firstStep = vi.fn();

    const result = await prepareNativeDocument(book(file), { beforePrepare: firstStep });

    expect(result.loading).toBe(false);
    expect(result.type).toBe(expected.type);
    expect(result.error?.type).toBe(expected.error);
    if (expected.data === 'asset') expect(result.data).toMatch(/^asset:\/\/localhost\/.*/);
    if (expected.data === 'bytes') expect([...new Uint8Array(result.data as ArrayBuffer)]).toEqual([...((expected.downloads ? served : cached) as Uint8Array)]);
    if (!expected.data) expect(result.data).toBeUndefined();
    expect(downloaded()).toBe(expected.downloads);
    expect(firstStep).toHaveBeenCalledTimes(expected.error === 'OfflineNotCached' && !expected.downloads ? 0 : 1);
  });

  it('keeps the failure with a download error', async () => {
    const { prepareNativeDocument } = await freshLoader();
    shell.serve(book('atlas.pdf'), new Uint8Array());
    const result = await prepareNativeDocument(book('atlas.pdf'));
    expect(result.error).toEqual({ type: 'DownloadError', error: new Error('Processed PDF data is empty') });
  });

  it('downloads again rather than serve the empty copy an empty answer left in the cache', async () => {
    const { prepareNativeDocument } = await freshLoader();
    shell.serve(book('tales.epub'), new Uint8Array());
    expect((await prepareNativeDocument(book('tales.epub'))).error?.type).toBe('DownloadError');
    // The shell writes its copy of the answer behind it.
    await new Promise((done) => setTimeout(done, 20));
    shell.serve(book('tales.epub'), pdfBytes);
    const again = await prepareNativeDocument(book('tales.epub'));
    expect(again.error).toBeUndefined();
    expect([...new Uint8Array(again.data as ArrayBuffer)]).toEqual([...pdfBytes]);
    expect(shell.calls.filter((c) => c.command === 'download_file_to_memory')).toHaveLength(2);
  });

  it('reports the download as it starts and its progress', async () => {
    const { prepareNativeDocument } = await freshLoader();
    shell.serve(book('atlas.pdf'), pdfBytes);
    const progress: number[] = [];
    const starts: { url: string }[] = [];
    await prepareNativeDocument(book('atlas.pdf'), { onProgress: (p) => progress.push(p), onDownloadStart: (s) => starts.push(s) });
    expect(progress).toEqual([100]);
    expect(starts).toMatchObject([{ url: book('atlas.pdf'), filename: 'atlas.pdf' }]);
  });
});
