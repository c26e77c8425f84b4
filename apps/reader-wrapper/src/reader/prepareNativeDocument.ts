// Prepares a book's file for the reader: a cached PDF as an asset URL the PDF engine reads from disk
// by ranges; everything else as the file's bytes, from the cache or downloaded with progress. A book
// that is neither cached nor reachable ends in the offline error. It never rejects.
import { lmfLogger } from '@lumenleaf/common/logger';
import {
  getIsOnline,
  isFileCached,
  isNetworkError,
  nativeFetch,
  reportNetworkError,
  resolveNativeBookAssetUrl,
  type DownloadStart,
} from '@lumenleaf/fetch-wrapper';
import { getType, type PreparedDocument } from '@lumenleaf/new-reader';

export interface PrepareOptions {
  /** A step to run before the file is looked at (after the offline check). */
  beforePrepare?: () => unknown;
  onProgress?: (percent: number) => void;
  onDownloadStart?: (download: DownloadStart) => void;
  signal?: AbortSignal;
}

const offlineNotCached = (): PreparedDocument => ({ error: { type: 'OfflineNotCached' }, loading: false, progress: 0 });

export async function prepareNativeDocument(fileUrl: string, options: PrepareOptions = {}): Promise<PreparedDocument> {
  const [online, cached] = [getIsOnline(), await isFileCached(fileUrl)];
  if (!online && !cached) return offlineNotCached();
  try {
    await options.beforePrepare?.();
    const type = getType(fileUrl);
    if (cached && type === 'PDF') {
      const assetUrl = await resolveNativeBookAssetUrl(fileUrl);
      if (assetUrl) return { data: assetUrl, type, loading: false, progress: 0 };
    }
    const response = await nativeFetch(fileUrl, {
      method: 'GET',
      headers: { accept: '*/*' },
      onProgress: options.onProgress,
      onDownloadStart: options.onDownloadStart,
      signal: options.signal,
    });
    if (!response.ok) throw new Error(`HTTP error! status: ${response.status}`);
    const bytes = await response.arrayBuffer();
    if (bytes.byteLength === 0) throw new Error('Processed PDF data is empty');
    return { data: bytes, type, loading: false, progress: 0 };
  } catch (failure) {
    lmfLogger.error('Failed to prepare the document:', failure);
    if (isNetworkError(failure) || !getIsOnline()) {
      reportNetworkError();
      if (!(await isFileCached(fileUrl))) return offlineNotCached();
    }
    return { error: { type: 'DownloadError', error: failure }, loading: false, progress: 0 };
  }
}
