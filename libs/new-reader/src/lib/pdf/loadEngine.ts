// The PDF engine and the PDF viewer are chunks of their own: they load with the first PDF, or ahead of
// it when the program warms them up, never with the reader itself.
import { lmfLogger } from '@lumenleaf/common';

export const loadPDFEngine = () => import('./engine');

/** Loads the engine and the viewer and starts the engine's worker, so that the first PDF opened waits for none of them. */
export function warmPDFEngine(): Promise<void> {
  return Promise.all([loadPDFEngine(), import('./PDFViewer'), import('./pdfExtras')]).then(
    ([engine]) => {
      engine.engineWorker();
    },
    (error: unknown) => lmfLogger.warn('The PDF engine could not be loaded ahead of a book', error),
  );
}
