// The file-cache road of nativeFetch: a cached book or media file is read from disk, anything else is
// downloaded into memory by the shell, which writes the cache file behind so the next open is a hit.
import { invoke, listen, type Unlisten } from '@lumenleaf/shell-bridge';
import { lmfLogger } from '@lumenleaf/common/logger';
import { reportNetworkError } from '../online/onlineState';
import { headersToPairs } from '../transport/headers';
import { isNetworkError } from '../transport/networkErrors';
import type { FetchOptions } from '../transport/options';
import { cacheFileExists, readCacheFile } from './cacheFiles';
import { getContentType, sanitizeUrlToFilename } from './cacheFileName';
import { newDownloadId, registries } from './registries';

/** The payload of the shell's `download-progress` event. */
export interface DownloadProgress {
  bytes_received: number;
  total_bytes: number | null;
  percentage: number;
  /** The download the progress belongs to. */
  id: string;
}

/**
 * Calls `onProgress` with the percentage of this download only: while two downloads run, each
 * listener hears every event, and the id tells them apart.
 */
export function listenToDownloadProgress(id: string, onProgress: (percent: number) => void): Promise<Unlisten> {
  return listen<DownloadProgress>('download-progress', ({ payload }) => {
    if (payload?.id === id) onProgress(payload.percentage);
  });
}

function cachedFileStream(name: string): ReadableStream<Uint8Array> {
  return new ReadableStream<Uint8Array>({
    async start(controller) {
      try {
        controller.enqueue(await readCacheFile(name));
        controller.close();
      } catch (error) {
        lmfLogger.error('ReadableStream: Error reading file from disk:', error);
        controller.error(error);
      }
    },
  });
}

function asError(failure: unknown): Error {
  if (failure instanceof Error) return failure;
  return new Error(typeof failure === 'string' ? failure : String(failure));
}

export async function handleNativeFetch(url: string, options: FetchOptions = {}): Promise<Response> {
  const name = sanitizeUrlToFilename(url);
  const exists = await cacheFileExists(name);
  const headers = { 'Content-Type': getContentType(url) };
  if (exists) return new Response(cachedFileStream(name), { status: 200, headers });

  const downloads = registries().__lmf_downloadIds;
  const id = newDownloadId();
  let unlisten: Unlisten | undefined;
  try {
    if (options.onProgress) unlisten = await listenToDownloadProgress(id, options.onProgress);
    downloads.set(url, id);
    options.onDownloadStart?.({ id, url, filename: name });
    const bytes = await invoke<ArrayBuffer>('download_file_to_memory', {
      id,
      url,
      filename: name,
      headers: Object.fromEntries(headersToPairs(options.headers)),
    });
    return new Response(bytes, { status: 200, headers });
  } catch (failure) {
    if (isNetworkError(failure)) reportNetworkError();
    throw asError(failure);
  } finally {
    unlisten?.();
    if (downloads.get(url) === id) downloads.delete(url);
  }
}
