// Media sources (covers, thumbnails, audio, video) as URLs the web view can show straight from disk.
// A content-service file is downloaded into the cache once and shown through the shell's asset
// scheme (audio and video through its loopback media server, since the view plays no media from a
// custom scheme); other hosts' media is shown from where it is and never cached.
import { invoke } from '@lumenleaf/shell-bridge';
import { lmfLogger } from '@lumenleaf/common/logger';
import { adaptiveFetch } from '../transport/adaptiveFetch';
import { isProductContentHost } from '../transport/routing';
import { cacheFileExists, cacheFileUrl } from './cacheFiles';
import { mediaContentType, sanitizeUrlToFilename } from './cacheFileName';
import { newDownloadId, registries, underSemaphore } from './registries';

interface DownloadResult {
  success: boolean;
  file_path?: string | null;
  error?: string | null;
}

function isAudioOrVideo(src: string, mimeType: string | undefined): boolean {
  if (mimeType) return mimeType.startsWith('audio/') || mimeType.startsWith('video/');
  return mediaContentType(src) !== undefined;
}

/** The already resolved URL of a source, for a first frame without a placeholder; null when there is none. */
export function getCachedNativeMediaUrl(src: string): string | null {
  return registries().__lmf_resolvedMediaUrls.get(src) ?? null;
}

/**
 * A displayable URL for a media source: an asset URL of its cache file, a temporary object URL of its
 * bytes (which the caller releases), or the source itself. Download failures fall back; only a failing
 * file-system or path bridge rejects.
 */
export function resolveNativeMediaUrl(src: string, mimeType?: string): Promise<string> {
  const shared = registries();
  const resolved = shared.__lmf_resolvedMediaUrls.get(src);
  if (resolved) return Promise.resolve(resolved);
  const pending = shared.__lmf_pendingResolutions.get(src);
  if (pending) return pending;
  if (!isProductContentHost(src)) return Promise.resolve(src);

  const name = sanitizeUrlToFilename(src);
  const known = shared.__lmf_knownExisting;
  const fromDisk = async () => {
    const url = await cacheFileUrl(name, isAudioOrVideo(src, mimeType) ? 'media' : 'asset');
    shared.__lmf_resolvedMediaUrls.set(src, url);
    return url;
  };
  // A file known to be cached never waits behind downloads.
  if (known.has(name)) return fromDisk();

  const resolution = underSemaphore(async () => {
    if (known.has(name)) return fromDisk();
    if (await cacheFileExists(name)) {
      known.add(name);
      return fromDisk();
    }
    try {
      const result = await invoke<DownloadResult>('download_file', {
        id: newDownloadId(),
        url: src,
        filename: name,
        headers: { accept: '*/*' },
      });
      if (result.success) {
        known.add(name);
        return fromDisk();
      }
      lmfLogger.warn('Media download failed:', result.error);
    } catch (error) {
      lmfLogger.warn('Media download failed:', error);
    }
    try {
      const response = await adaptiveFetch(src, { method: 'GET', headers: { accept: '*/*' } });
      const blob = new Blob([await response.arrayBuffer()], { type: mimeType ?? 'application/octet-stream' });
      return URL.createObjectURL(blob);
    } catch (error) {
      lmfLogger.warn('Media fetch failed:', error);
      return src;
    }
  });
  shared.__lmf_pendingResolutions.set(src, resolution);
  const forget = () => {
    if (shared.__lmf_pendingResolutions.get(src) === resolution) shared.__lmf_pendingResolutions.delete(src);
  };
  resolution.then(forget, forget);
  return resolution;
}
