// What the document loader hands the reader, and what the reader page passes to `NewReader`.
// The loader (`prepareNativeDocument`, `usePrepareDocument`) produces a `PreparedDocument`; the reader
// page turns it into `DocumentData`. A cached PDF arrives as an asset URL that the PDF engine reads by
// ranges; everything else (EPUBs, media, images, downloaded PDFs) as the file's bytes.
import type { DocumentType, ErrorType, LoadingBook, PDFData } from '@lumenleaf/data';

export type { DocumentType, ErrorType, LoadingBook, PDFData } from '@lumenleaf/data';

/** The result of one preparation of a book's file; `prepareNativeDocument` never rejects. */
export interface PreparedDocument {
  data?: PDFData;
  type?: DocumentType;
  error?: ErrorType;
  loading: boolean;
  /** 0 to 100 while downloading. */
  progress: number;
}

/** What `usePrepareDocument` gives the reader page. */
export interface DocumentPreparation extends PreparedDocument {
  /** Prepares the file at this address (again); an empty address ends in `DocumentNotFound`. */
  prepareDocument(fileUrl: string): void;
  /** Stops the preparation under way; its result is dropped and no error is left behind. */
  cancelPrepare(): void;
  /**
   * The engine could not open what the last preparation handed over: its cached copy goes, so that the
   * next preparation (Retry) downloads the file again. Settles once it is gone.
   */
  documentRefused(error: ErrorType): Promise<void>;
}

/** The document as `NewReader` receives it. */
export interface DocumentData {
  error?: ErrorType;
  data: PDFData | null;
  /** '' while unknown. */
  type: DocumentType | '';
  progress: number;
  loading: boolean;
}

export function documentDataOf({ error, data, type, progress, loading }: PreparedDocument): DocumentData {
  return { error, data: data ?? null, type: type ?? '', progress, loading };
}

export interface NewReaderProps {
  documentData: DocumentData;
  book?: LoadingBook;
  /** Leave the reader: the reader page cancels the preparation and routes to "/". */
  onGoBack(): void;
  /** Prepare the document again. */
  onReload(): void;
  /** The engine could not open the document; the error screen waits until this has settled. */
  onDocumentRefused?(error: ErrorType): Promise<void> | void;
  className?: string;
}
