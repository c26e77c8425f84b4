// The one rule that names a cached book or media file after its URL. The shell writes downloads under
// the same name (`<application data>/lumenleaf/<name>`), so both sides find the same file.

export const CACHE_FOLDER = 'lumenleaf';

/** The text after the last "/" of the whole URL, query and fragment included, with "/" and ":" made "_". */
export function sanitizeUrlToFilename(url: string): string {
  return url.slice(url.lastIndexOf('/') + 1).replace(/[/:]/g, '_');
}

/**
 * The cache file's path relative to the application-data folder, or none for a name the shell would
 * refuse to write (empty, holding "..", or starting with a separator): such a URL is never cached, so
 * the page never asks about a file outside the cache folder either.
 */
export function cacheFilePath(name: string): string | undefined {
  if (name === '' || name.includes('..') || name.startsWith('/') || name.startsWith('\\')) return undefined;
  return `${CACHE_FOLDER}/${name}`;
}

const CONTENT_TYPES: Record<string, string> = {
  pdf: 'application/pdf',
  epub: 'application/epub+zip',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  webp: 'image/webp',
  svg: 'image/svg+xml',
  bmp: 'image/bmp',
  tif: 'image/tiff',
  tiff: 'image/tiff',
  ico: 'image/x-icon',
  avif: 'image/avif',
  heic: 'image/heic',
  heif: 'image/heif',
  mp4: 'video/mp4',
  m4v: 'video/x-m4v',
  webm: 'video/webm',
  ogv: 'video/ogg',
  mov: 'video/quicktime',
  mkv: 'video/x-matroska',
  avi: 'video/x-msvideo',
  flv: 'video/x-flv',
  mp3: 'audio/mpeg',
  m4a: 'audio/mp4',
  aac: 'audio/aac',
  wav: 'audio/wav',
  ogg: 'audio/ogg',
  oga: 'audio/ogg',
  flac: 'audio/flac',
  opus: 'audio/opus',
};

/** The content type of a cached response, by the lower-cased text after the last "." of the URL. */
export function getContentType(url: string): string {
  const extension = url.slice(url.lastIndexOf('.') + 1).toLowerCase();
  return (url.includes('.') && CONTENT_TYPES[extension]) || 'application/octet-stream';
}

/** The extension of a URL's path, without query and fragment, lower-cased; empty when it has none. */
export function pathExtension(url: string): string {
  const path = url.split(/[?#]/, 1)[0] ?? '';
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

/** The content type of a path extension, or none when the table has no entry. */
export function contentTypeOfExtension(extension: string): string | undefined {
  return CONTENT_TYPES[extension];
}

/** The audio or video type of a URL's path extension, or none for anything else. */
export function mediaContentType(url: string): string | undefined {
  const type = CONTENT_TYPES[pathExtension(url)];
  return type && (type.startsWith('audio/') || type.startsWith('video/')) ? type : undefined;
}
