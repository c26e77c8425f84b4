// Whether a book is on this device, its cached file as an asset URL, removing it, and cancelling its
// download in progress.
import { invoke } from '@lumenleaf/shell-bridge';
import { lmfLogger } from '@lumenleaf/common/logger';
import { cacheFileExists, cacheFileUrl, removeCacheFile, statCacheFile } from './cacheFiles';
import { sanitizeUrlToFilename } from './cacheFileName';
import { registries } from './registries';

/** Whether the URL's cache file exists; false on any failure. */
export async function isFileCached(url: string): Promise<boolean> {
  try {
    return await cacheFileExists(sanitizeUrlToFilename(url));
  } catch {
    return false;
  }
}

export interface BookAssetInfo {
  assetUrl: string;
  size: number;
}

/** The cached file as an asset URL with its size, or null when it is not a cached file. */
export async function resolveNativeBookAssetInfo(url: string): Promise<BookAssetInfo | null> {
  const name = sanitizeUrlToFilename(url);
  try {
    const stat = await statCacheFile(name);
    if (!stat.isFile) return null;
    return { assetUrl: await cacheFileUrl(name), size: stat.size };
  } catch {
    return null;
  }
}

export async function resolveNativeBookAssetUrl(url: string): Promise<string | null> {
  return (await resolveNativeBookAssetInfo(url))?.assetUrl ?? null;
}

/** Removes the book's cache file; true when it is gone (also when it was never there). */
export async function deleteBookCache(url: string): Promise<boolean> {
  const name = sanitizeUrlToFilename(url);
  try {
    if (!(await cacheFileExists(name))) return true;
    await removeCacheFile(name);
    registries().__lmf_knownExisting.delete(name);
    return true;
  } catch (error) {
    lmfLogger.error('Failed to delete cached file:', error);
    return false;
  }
}

/** Asks the shell to stop the file-cache road's download of this URL, if one is running. */
export async function cancelNativeDownloadByUrl(url: string): Promise<void> {
  const downloads = registries().__lmf_downloadIds;
  const id = downloads.get(url);
  if (!id) return;
  downloads.delete(url);
  try {
    await invoke('cancel_download', { id });
  } catch {
    // Nothing to undo: the download ends by itself either way.
  }
}
