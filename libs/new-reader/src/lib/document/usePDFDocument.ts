// Opens the handed-over document in the PDF engine when it is a PDF and the loader reports no error.
import * as React from 'react';
import type { ErrorType, PDFData } from '@lumenleaf/data';
import { lmfLogger } from '@lumenleaf/common';
import type { PDFDocumentLoadingTask, PDFDocumentProxy } from '../pdf/engine';
import { loadPDFEngine } from '../pdf/loadEngine';

export interface PDFDocumentInput {
  data?: PDFData;
  type: string;
  prepareError?: ErrorType;
}

export interface PDFDocumentState {
  pdfDocument?: PDFDocumentProxy;
  error?: ErrorType;
  opening: boolean;
}

/** Why these bytes cannot be a document, or nothing. */
export function refusePDFData(data: PDFData | null | undefined): string | undefined {
  if (data === null || data === undefined) return 'PDF data is null or undefined';
  if (typeof data === 'string' ? data.length === 0 : data.byteLength === 0) return 'PDF data is empty';
  return undefined;
}

interface Opened {
  data: PDFData;
  pdfDocument?: PDFDocumentProxy;
  error?: ErrorType;
}

export function usePDFDocument({ data, type, prepareError }: PDFDocumentInput): PDFDocumentState {
  const [opened, setOpened] = React.useState<Opened>();
  const wanted = type === 'PDF' && !prepareError && data !== undefined;

  React.useEffect(() => {
    if (!wanted || data === undefined) return;
    const refusal = refusePDFData(data);
    if (refusal) {
      setOpened({ data, error: { type: 'DocumentError', error: new Error(refusal) } });
      return;
    }
    let task: PDFDocumentLoadingTask | undefined;
    let cancelled = false;
    const fail = (error: unknown) => {
      lmfLogger.warn('The PDF engine could not open the document', error);
      setOpened({ data, error: { type: 'DocumentError', error } });
    };
    loadPDFEngine().then(({ openPDFDocument }) => {
      if (cancelled) return;
      try {
        task = openPDFDocument(data);
      } catch (error) {
        fail(error);
        return;
      }
      const current = task;
      current.promise.then(
        (pdfDocument) => {
          if (!current.destroyed) setOpened({ data, pdfDocument });
        },
        (error: unknown) => {
          if (current.destroyed) return;
          fail(error);
          void current.destroy();
        },
      );
    }, fail);
    // Destroying the task also destroys the document it opened: when it is replaced, when the loader
    // reports an error and when the reader closes.
    return () => {
      cancelled = true;
      void task?.destroy();
      setOpened((previous) => (previous?.data === data ? undefined : previous));
    };
  }, [wanted, data]);

  if (!wanted) return { opening: false };
  // Until the engine answers for these very data, they are being opened.
  if (opened?.data !== data) return { opening: true };
  return { opening: false, pdfDocument: opened.pdfDocument, error: opened.error };
}
