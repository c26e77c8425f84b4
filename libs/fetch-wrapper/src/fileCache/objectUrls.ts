// Object URLs the media components make for bytes, and whether a resolved URL is one they must release.
import { getCachedNativeMediaUrl } from './mediaUrls';

export type MediaBytes = ArrayBuffer | Uint8Array;

export function isMediaBytes(value: unknown): value is MediaBytes {
  return value instanceof ArrayBuffer || value instanceof Uint8Array;
}

export function objectUrlOfBytes(bytes: MediaBytes, type: string): string {
  return URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
}

/** Releases a temporary object URL made for `src`; URLs the page-wide registry keeps are left alone. */
export function releaseIfTemporary(url: string | undefined, src: unknown): void {
  if (!url?.startsWith('blob:')) return;
  if (typeof src === 'string' && getCachedNativeMediaUrl(src) === url) return;
  URL.revokeObjectURL(url);
}
