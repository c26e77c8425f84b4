// The PDF engine: pdf.js's core, worker and viewer components. Everything of the engine the reader uses
// is reached through this module. The viewer components read the core from `globalThis.pdfjsLib`, which
// the core sets when it loads, so the core is imported first.
import * as pdfjs from 'pdfjs-dist';
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import { EventBus, LinkTarget, PDFFindController, PDFLinkService, PDFPageView } from 'pdfjs-dist/web/pdf_viewer.mjs';
import 'pdfjs-dist/web/pdf_viewer.css';
import type { PDFData } from '@lumenleaf/data';

// Registered once, when the reader package loads.
pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;

export type PDFDocumentProxy = pdfjs.PDFDocumentProxy;
export type PDFPageProxy = pdfjs.PDFPageProxy;
export type PDFDocumentLoadingTask = pdfjs.PDFDocumentLoadingTask;
export { AnnotationMode, RenderingCancelledException } from 'pdfjs-dist';
export { EventBus, LinkTarget, PDFFindController, PDFLinkService, PDFPageView };

/**
 * Where the engine finds its data files, which the build puts under /pdfjs/ beside the page (see
 * tooling/pdfjsAssets.ts): the WebAssembly decoders (JPEG 2000 pictures, JBIG2, ICC colour), the
 * predefined CMaps (CJK text) and the standard fonts. Each is fetched only when a book needs it. The
 * addresses are the page's own: its scheme inside the shell, http in a browser.
 */
export function engineDataUrls(base: string = document.baseURI) {
  const folder = (name: string) => new URL(`${import.meta.env.BASE_URL}pdfjs/${name}/`, base).href;
  return { wasmUrl: folder('wasm'), cMapUrl: folder('cmaps'), cMapPacked: true, standardFontDataUrl: folder('standard_fonts') };
}

let worker: pdfjs.PDFWorker | undefined;

/**
 * One engine worker for the page's life, shared by every document. A worker of each document's own would
 * load and compile the engine's core again for every book opened, the most of an opening's time.
 */
export function engineWorker(): pdfjs.PDFWorker {
  if (!worker || worker.destroyed) worker = new pdfjs.PDFWorker();
  return worker;
}

/**
 * Starts opening a document: a URL text by URL (an asset URL is read by ranges), bytes as data. Font
 * programs are never evaluated as script. The bytes are copied, because the engine hands its input to the
 * worker and leaves it empty behind. A document read by URL fetches only the ranges its pages need: the
 * engine would otherwise stream the whole file in beside them, which holds up the first page's ranges and
 * keeps the whole book in memory. Ranges go in pieces of 1 MiB rather than the engine's 64 KiB: each is a
 * round trip through the asset road, and the opening reads its cross-reference and page tree one piece
 * after another, so fewer, larger pieces opened a cached 1,000-page book in three fifths of the time.
 */
export function openPDFDocument(data: PDFData): PDFDocumentLoadingTask {
  const source =
    typeof data === 'string'
      ? { url: data, disableAutoFetch: true, disableStream: true, rangeChunkSize: 1 << 20 }
      : { data: data instanceof ArrayBuffer ? new Uint8Array(data.slice(0)) : data.slice() };
  return pdfjs.getDocument({
    ...source,
    ...engineDataUrls(),
    worker: engineWorker(),
    isEvalSupported: false,
    enableXfa: false,
    isOffscreenCanvasSupported: true,
  });
}
