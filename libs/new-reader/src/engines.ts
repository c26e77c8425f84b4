// The reader's document engines for screens outside the reader (the library's thumbnails), each a chunk
// loaded with its first use: the PDF engine with the reader's one shared worker and script evaluation
// off, and the EPUB opener with the reader's zip reader. A screen importing this loads neither the
// reader nor an engine set-up of its own.
export { loadPDFEngine } from './lib/pdf/loadEngine';
export type { PDFDocumentProxy, PDFPageProxy } from './lib/pdf/engine';
export const loadEpubEngine = () => import('./lib/epub/epubEngine');
export type { EpubBook } from './lib/epub/epubEngine';
