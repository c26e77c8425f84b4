// Printing a printable PDF: a dialog asks which pages, they are drawn one at a time as images into a
// hidden frame of print-only styles, and the frame's document is printed through the system's dialog.
import * as React from 'react';
import { IFramePortal } from '@lumenleaf/component-library';
import { trackEvent } from '@lumenleaf/common';
import type { PDFDocumentProxy } from '../pdf/engine';
import { PDFPrintContainer } from './PDFPrintContainer';
import { allowedRange } from './pageList';

export interface PDFPrintIframeProps {
  pdfDocument: PDFDocumentProxy;
  pageCount: number;
  onClose(): void;
}

export function PDFPrintIframe({ pdfDocument, pageCount, onClose }: PDFPrintIframeProps) {
  return (
    <IFramePortal
      title="Print"
      className="lmf-print-frame"
      style={{ position: 'absolute', width: 0, height: 0, border: 0 }}
    >
      {(frame) => (
        <PDFPrintContainer
          frame={frame}
          pdfDocument={pdfDocument}
          allowedPages={Array.from({ length: pageCount }, (_, i) => String(i + 1))}
          allowedRange={allowedRange(pageCount)}
          onClose={onClose}
          track={trackEvent}
        />
      )}
    </IFramePortal>
  );
}
