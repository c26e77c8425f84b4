// Prepares a book's file for the reader: a cached PDF as an asset URL the PDF engine reads from disk
// by ranges; everything else as the file's bytes, from the cache or downloaded with progress. A book
// that is neither cached nor reachable ends in the offline error. An empty cached file counts as none
// and goes, and so does the copy of an empty answer. It never rejects.
import { lmfLogger } from '@lumenleaf/common/logger';
import {
  deleteBookCache,
  getIsOnline,
  isFileCached,
  isNetworkError,
  nativeFetch,
  reportNetworkError,
  resolveNativeBookAssetInfo,
  type DownloadStart,
} from '@lumenleaf/fetch-wrapper';
import { getType, type PreparedDocument } from '@lumenleaf/new-reader';
import { dropsCachedCopy, EMPTY_FILE } from './cachedCopy';

export interface PrepareOptions {
  /** A step to run before the file is looked at (after the offline check). */
  beforePrepare?: () => unknown;
  onProgress?: (percent: number) => void;
  onDownloadStart?: (download: DownloadStart) => void;
  signal?: AbortSignal;
}

const offlineNotCached = (): PreparedDocument => ({ error: { type: 'OfflineNotCached' }, loading: false, progress: 0 });

/** The book's cached copy, with its asset URL where one can be made; nothing for none, and an empty one is removed. */
async function cachedCopy(fileUrl: string): Promise<{ assetUrl?: string } | undefined> {
  if (!(await isFileCached(fileUrl))) return undefined;
  const info = await resolveNativeBookAssetInfo(fileUrl);
  if (info?.size === 0) {
    await deleteBookCache(fileUrl);
    return undefined;
  }
  return { assetUrl: info?.assetUrl };
}

export async function prepareNativeDocument(fileUrl: string, options: PrepareOptions = {}): Promise<PreparedDocument> {
  const [online, cached] = [getIsOnline(), await cachedCopy(fileUrl)];
  if (!online && !cached) return offlineNotCached();
  try {
    await options.beforePrepare?.();
    const type = getType(fileUrl);
    if (cached?.assetUrl && type === 'PDF') return { data: cached.assetUrl, type, loading: false, progress: 0 };
    const response = await nativeFetch(fileUrl, {
      method: 'GET',
      headers: { accept: '*/*' },
      onProgress: options.onProgress,
      onDownloadStart: options.onDownloadStart,
      signal: options.signal,
    });
    if (!response.ok) throw new Error(`HTTP error! status: ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (bytes.byteLength === 0) throw new Error(EMPTY_FILE);
    return { data: bytes, type, loading: false, progress: 0 };
  } catch (failure) {
    lmfLogger.error('Failed to prepare the document:', failure);
    if (isNetworkError(failure) || !getIsOnline()) {
      reportNetworkError();
      if (!(await isFileCached(fileUrl))) return offlineNotCached();
    }
    const error = { type: 'DownloadError' as const, error: failure };
    if (dropsCachedCopy('loader', error)) await deleteBookCache(fileUrl);
    return { error, loading: false, progress: 0 };
  }
}
