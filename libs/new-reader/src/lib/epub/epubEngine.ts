// Opening an EPUB with the engine: from its bytes, or by address as a packaged book. The engine's
// archive reader finds the zip reader as a global, set here before every opening.
import ePub from 'epubjs';
import type Book from 'epubjs/types/book';
import JSZip from 'jszip';

export type EpubBook = Book;

export function openEpub(data: ArrayBuffer | Uint8Array | string): EpubBook {
  (globalThis as { JSZip?: unknown }).JSZip = JSZip;
  return typeof data === 'string' ? ePub(data, { openAs: 'epub' }) : ePub(data as ArrayBuffer);
}
