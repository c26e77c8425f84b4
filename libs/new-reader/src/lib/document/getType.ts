import type { DocumentType } from '@lumenleaf/data';

const image = /\.(gif|jpg|jpeg|png|tiff|svg)/i;
const media = /\.(mp4|webm|ogg|mp3|wav|avi|mov|wmv|flv|mkv)/i;

/**
 * The kind of document a file address names. The tests run in this order against the whole address, so
 * an address holding both ".pdf" and ".epub" is an EPUB.
 */
export function getType(url: string | null | undefined): DocumentType {
  if (!url) return 'UNKNOWN';
  if (url.includes('.epub')) return 'EPUB';
  if (url.includes('.pdf')) return 'PDF';
  if (image.test(url)) return 'IMAGE';
  if (media.test(url)) return 'PLAYER';
  return 'UNKNOWN';
}
