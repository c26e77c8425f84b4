// Which road a request of nativeFetch takes: the book and media file cache, the cache-backed library
// load, or the request road.
import { buildSetting } from '@lumenleaf/common/settings';

const CACHED_EXTENSIONS = new Set([
  'pdf', 'epub',
  'jpg', 'jpeg', 'png', 'gif', 'webp', 'svg', 'bmp', 'tif', 'tiff', 'ico', 'avif', 'heic', 'heif',
  'mp4', 'm4v', 'webm', 'ogv', 'mov', 'mkv', 'avi', 'flv',
  'mp3', 'm4a', 'aac', 'wav', 'ogg', 'oga', 'flac', 'opus',
]);

// The local development servers: the page's dev server and the content service.
const LOCAL_CONTENT_PORTS = new Set(['4200', '4300']);

function isContentOrigin(parsed: URL): boolean {
  const configured = buildSetting('CONTENT_ORIGIN');
  if (!configured) return false;
  try {
    return new URL(configured).origin === parsed.origin;
  } catch {
    return false;
  }
}

/**
 * Whether the URL's host is one of the product's: its production or test domain or a sub-domain of
 * one, on the default port, the local development servers, or the content service the build names
 * (tests run it on a port of their own). The host is parsed and compared as a whole, so
 * "lumenleaf.example.attacker.test" or a product domain inside a path or query is no match.
 */
export function isProductContentHost(url: string): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  if (isContentOrigin(parsed)) return true;
  const host = parsed.hostname.toLowerCase();
  if (host === 'localhost') return LOCAL_CONTENT_PORTS.has(parsed.port);
  if (parsed.port !== '') return false;
  return [buildSetting('PRODUCTION_DOMAIN'), buildSetting('TEST_DOMAIN')].some((domain) => {
    const wanted = domain?.toLowerCase();
    return !!wanted && (host === wanted || host.endsWith(`.${wanted}`));
  });
}

/** The file-cache road: a GET or HEAD of a book or media file on one of the product's hosts. */
export function shouldIntercept(url: string, method: string): boolean {
  // The text after the last "." of the whole URL: a query after the file name takes the request road.
  const extension = url.slice(url.lastIndexOf('.') + 1).toLowerCase();
  if (url.lastIndexOf('.') < 0 || !CACHED_EXTENSIONS.has(extension)) return false;
  if (method !== 'GET' && method !== 'HEAD') return false;
  return isProductContentHost(url);
}

/** The library load, answered from the offline copy when the server cannot answer. */
export function isLibraryLoad(url: string): boolean {
  return url.includes('/get/all');
}
