// Draws one page for printing: at the print resolution on a white canvas, handed back as an image file
// (a blob address the caller revokes), the canvas let go at once so only one page's pixels are held.
import type { PDFDocumentProxy, PDFPageProxy } from '../pdf/engine';
import { canvasSize, PRINT_UNITS } from './printSheet';

export interface PrintPage {
  url: string;
  /** The page's size in points. */
  widthPt: number;
  heightPt: number;
}

export interface PrintRendering {
  done: Promise<PrintPage>;
  cancel(): void;
}

export function renderPrintPage(pdfDocument: PDFDocumentProxy, pageNumber: number): PrintRendering {
  let task: ReturnType<PDFPageProxy['render']> | undefined;
  let cancelled = false;
  const done = (async () => {
    const page = await pdfDocument.getPage(pageNumber);
    const { width: widthPt, height: heightPt } = page.getViewport({ scale: 1 });
    const canvas = document.createElement('canvas');
    const size = canvasSize(widthPt, heightPt);
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('No canvas to draw the page on');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    try {
      if (cancelled) throw new Error('Cancelled');
      task = page.render({ canvas, canvasContext: context, viewport: page.getViewport({ scale: PRINT_UNITS }), intent: 'print', background: '#ffffff' });
      await task.promise;
      const blob = await new Promise<Blob>((resolve, reject) => canvas.toBlob((made) => (made ? resolve(made) : reject(new Error('The page image could not be made'))), 'image/png'));
      return { url: URL.createObjectURL(blob), widthPt, heightPt };
    } finally {
      canvas.width = 0;
      canvas.height = 0;
      page.cleanup();
    }
  })();
  return {
    done,
    cancel() {
      cancelled = true;
      task?.cancel();
    },
  };
}
