import { installFileCacheShell, type FileCacheShell } from '@lumenleaf/fetch-wrapper/testing';
import { act, renderHook, waitFor } from '@testing-library/react';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { usePrepareDocument } from './usePrepareDocument';

const url = 'https://content.lumenleaf.example/lqs/bookbytes/tales.epub';
let shell: FileCacheShell;

beforeEach(() => {
  for (const key of Object.keys(window)) if (key.startsWith('__lmf_')) delete (window as unknown as Record<string, unknown>)[key];
  shell = installFileCacheShell();
});
afterEach(() => shell.remove());

describe('usePrepareDocument', () => {
  it('goes from preparing to ready with the bytes and their type', async () => {
    shell.serve(url, new Uint8Array([1, 2]));
    const { result } = renderHook(() => usePrepareDocument());
    act(() => result.current.prepareDocument(url));
    expect(result.current).toMatchObject({ loading: true, progress: 0 });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.type).toBe('EPUB');
    expect(result.current.error).toBeUndefined();
  });

  it('ends in DocumentNotFound without a file address', () => {
    const { result } = renderHook(() => usePrepareDocument());
    act(() => result.current.prepareDocument(''));
    expect(result.current).toMatchObject({ error: { type: 'DocumentNotFound' }, loading: false });
  });

  it('cancels the download it started and leaves no result or error behind', async () => {
    shell.serve(url, new Uint8Array([1]));
    shell.hold();
    const { result } = renderHook(() => usePrepareDocument());
    act(() => result.current.prepareDocument(url));
    await waitFor(() => expect(shell.calls.some((c) => c.command === 'download_file_to_memory')).toBe(true));
    act(() => result.current.cancelPrepare());
    const download = shell.calls.find((c) => c.command === 'download_file_to_memory')!;
    await waitFor(() => expect(shell.calls.find((c) => c.command === 'cancel_download')?.args.id).toBe(download.args.id));
    shell.release();
    await new Promise((done) => setTimeout(done, 20));
    const { loading, data, error, type } = result.current;
    expect({ loading, data, error, type }).toEqual({ loading: false, data: undefined, error: undefined, type: undefined });
  });

  it('keeps only the latest of two preparations', async () => {
    const other = 'https://content.lumenleaf.example/lqs/bookbytes/atlas.pdf';
    shell.serve(url, new Uint8Array([1]));
    shell.serve(other, new Uint8Array([2]));
    const { result } = renderHook(() => usePrepareDocument());
    act(() => {
      result.current.prepareDocument(url);
      result.current.prepareDocument(other);
    });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.type).toBe('PDF');
  });

  it('takes a file the engine refuses out of the cache, so that the next preparation downloads it', async () => {
    shell.cache('tales.epub', new Uint8Array([9, 9, 9]));
    shell.serve(url, new Uint8Array([1, 2]));
    const downloads = () => shell.calls.filter((c) => c.command === 'download_file_to_memory').length;
    const { result } = renderHook(() => usePrepareDocument());
    act(() => result.current.prepareDocument(url));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect([...new Uint8Array(result.current.data as ArrayBuffer)]).toEqual([9, 9, 9]);
    expect(downloads()).toBe(0);

    await act(() => result.current.documentRefused({ type: 'DocumentError', error: new Error('Invalid or corrupted EPUB') }));
    expect(existsSync(join(shell.appData, 'lumenleaf', 'tales.epub'))).toBe(false);
    act(() => result.current.prepareDocument(url));
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect([...new Uint8Array(result.current.data as ArrayBuffer)]).toEqual([1, 2]);
    expect(downloads()).toBe(1);
  });
});
