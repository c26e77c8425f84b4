// The open book's state that every part of the reader reads: the document as handed over, its type and
// progress, the PDF engine's objects, the current location and the zoom. It also turns every location
// report into the saved position and the pages-read statistics, and commits the zoom.
import * as React from 'react';
import type { ErrorType, PDFData, TOCItem } from '@lumenleaf/data';
import { epubPageIndexOfCfi, type EpubBookPages } from '../epub/epubPages';
import type { PDFExtras } from '../pdf/pdfExtras';
import type { PDFDocumentProxy } from '../pdf/engine';
import type { PageLabel } from '@lumenleaf/data';
import { makePageLabels, outlineToTOC } from '../pdf/pageLabels';
import { applicationSelectors, readerActions, readerSelectors, reportActions, useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { createLocationReports, epubPlace, minTimeOnPageMs, pdfPlace } from './locationReports';
import { usePDFDocument } from './usePDFDocument';
import type { FindController } from '../search/findTypes';
import { usePDFFindController } from '../search/usePDFFindController';

export const ZOOM_COMMIT_MS = 300;

export interface Point {
  x: number;
  y: number;
}

export type { FindController } from '../search/findTypes';

export interface DocumentExtras extends Partial<PDFExtras> {
  outline: TOCItem[];
  labels: PageLabel[];
}

type Updater<T> = T | ((previous: T) => T);

/** What the EPUB viewer hands with each report: its rendition, whose book knows the pages. */
export interface EpubRenditionLike {
  book: EpubBookPages;
}

export interface DocumentWithExtras {
  data?: PDFData;
  type: string;
  progress: number;
  /** True while the loader prepares the document or the PDF engine opens it. */
  loading: boolean;
  prepareError?: ErrorType;
  error?: ErrorType;
  pdfDocument?: PDFDocumentProxy;
  extras: DocumentExtras;
  findController?: FindController;
  /** PDF: the current page number. EPUB: the index, from 0, of the page on which the shown part starts. */
  location?: string;
  scale: number;
  temporaryScale: number;
  elementOrigin: Point;
  screenOrigin: Point;
  setData(data: PDFData | undefined): void;
  setType(type: string): void;
  setProgress(progress: number): void;
  setPrepareError(error: ErrorType | undefined): void;
  /** The EPUB engine could not open the data it was given; new data clears it. */
  setEpubError(error: ErrorType | undefined): void;
  setPreparingDocumentData(preparing: boolean): void;
  setLocation(location: string, rendition?: EpubRenditionLike, endLocation?: string): void;
  setScale(scale: Updater<number>): void;
  setTemporaryScale(scale: Updater<number>): void;
  setElementOrigin(origin: Updater<Point>): void;
  setScreenOrigin(origin: Updater<Point>): void;
  setFindController(controller: FindController | undefined): void;
  setOutline(outline: TOCItem[]): void;
}

const DocumentWithExtrasContext = React.createContext<DocumentWithExtras | null>(null);

export function useDocumentWithExtras(): DocumentWithExtras {
  const context = React.useContext(DocumentWithExtrasContext);
  if (!context) throw new Error('useDocumentWithExtras is used outside DocumentWithExtrasProvider');
  return context;
}

const origin0: Point = { x: 0, y: 0 };

export function DocumentWithExtrasProvider({ children }: { children: React.ReactNode }) {
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const bookId = useReaderSelector((state) => readerSelectors.getReaderData(state).bookId);

  const [data, setDataState] = React.useState<PDFData>();
  const [type, setType] = React.useState('');
  const [progress, setProgress] = React.useState(0);
  const [preparing, setPreparingDocumentData] = React.useState(false);
  const [prepareError, setPrepareError] = React.useState<ErrorType>();
  const [findController, setFindController] = React.useState<FindController>();
  const [location, setLocationState] = React.useState<string>();
  const [scale, setScaleState] = React.useState(1);
  const [temporaryScale, setTemporaryScale] = React.useState(1);
  const [elementOrigin, setElementOrigin] = React.useState<Point>(origin0);
  const [screenOrigin, setScreenOrigin] = React.useState<Point>(origin0);
  const [ownOutline, setOutline] = React.useState<TOCItem[]>();

  const setData = React.useCallback((next: PDFData | undefined) => {
    if (next !== undefined && next !== null) setDataState(next);
  }, []);

  const typeRef = React.useRef(type);
  typeRef.current = type;
  const locationRef = React.useRef(location);
  locationRef.current = location;

  const { pdfDocument, error: pdfError, opening } = usePDFDocument({ data, type, prepareError });
  // An EPUB failure belongs to the bytes it happened with, so a retry with new bytes starts clean.
  const [epubFailure, setEpubFailure] = React.useState<{ data: PDFData | undefined; error: ErrorType }>();
  const dataRef = React.useRef(data);
  dataRef.current = data;
  const setEpubError = React.useCallback((next: ErrorType | undefined) => {
    setEpubFailure(next ? { data: dataRef.current, error: next } : undefined);
  }, []);
  const error = pdfError ?? (epubFailure && epubFailure.data === data ? epubFailure.error : undefined);

  const [pdfExtras, setPdfExtras] = React.useState<{ document: PDFDocumentProxy; extras: PDFExtras }>();
  const [read, setRead] = React.useState<{ document: PDFDocumentProxy; labels: PageLabel[]; outline: TOCItem[] }>();
  React.useEffect(() => {
    if (!pdfDocument) return;
    let current = true;
    // Loaded with the engine, which is already in by the time a document is open.
    void import('../pdf/pdfExtras').then(({ makePDFExtras }) => {
      if (!current) return;
      const extras = makePDFExtras(pdfDocument, {
        currentPage: () => {
          const page = Number(locationRef.current);
          return Number.isInteger(page) && page > 0 ? page : undefined;
        },
        request: (action) => dispatch(readerActions.updateDocumentControl(action)),
      });
      setPdfExtras({ document: pdfDocument, extras });
    });
    void Promise.all([
      makePageLabels(pdfDocument).catch(() => [] as PageLabel[]),
      pdfDocument.getOutline().then(outlineToTOC, () => [] as TOCItem[]),
    ]).then(([labels, outline]) => {
      if (current) setRead({ document: pdfDocument, labels, outline });
    });
    return () => {
      current = false;
    };
  }, [pdfDocument, dispatch]);

  const extras = React.useMemo<DocumentExtras>(() => {
    const own = pdfExtras && pdfExtras.document === pdfDocument ? pdfExtras.extras : undefined;
    const fromDocument = read && read.document === pdfDocument ? read : undefined;
    return { ...own, labels: fromDocument?.labels ?? [], outline: ownOutline ?? fromDocument?.outline ?? [] };
  }, [pdfExtras, read, pdfDocument, ownOutline]);

  // A PDF's search is built here on the engine's find controller; an EPUB's viewer hands its own over.
  const pdfFindController = usePDFFindController(extras);

  // Location reports: the timers belong to one book. They stop when the book changes or the reader
  // closes, and a save checks the book again when it fires, so no place is ever saved into another book.
  const reports = React.useMemo(
    () =>
      createLocationReports({
        saveViewState: (change) => {
          if (readerSelectors.getReaderData(store.getState()).bookId === bookId) void dispatch(readerActions.asyncActions.updateViewState(change));
        },
        sendReadStat: (record) => {
          if (readerSelectors.getReaderData(store.getState()).bookId === bookId) void dispatch(reportActions.asyncActions.createReadStat(record));
        },
        minTimeOnPageMs: () => minTimeOnPageMs(applicationSelectors.getAppConfig(store.getState())),
        now: () => Date.now(),
      }),
    [store, dispatch, bookId],
  );
  React.useEffect(() => () => reports.dispose(), [reports]);

  const setLocation = React.useCallback(
    (next: string, rendition?: EpubRenditionLike, endLocation?: string) => {
      if (typeRef.current === 'EPUB') {
        const start = epubPageIndexOfCfi(rendition?.book, next);
        const end = endLocation ? epubPageIndexOfCfi(rendition?.book, endLocation) : start;
        reports.report(epubPlace(next, start, end));
        setLocationState(String(start));
      } else {
        reports.report(pdfPlace(next));
        setLocationState(next);
      }
    },
    [reports],
  );

  const setScale = React.useCallback((next: Updater<number>) => {
    setScaleState(next);
    setTemporaryScale(next);
  }, []);

  // Zoom commit: 300 ms after the last change of the zoom shown, it becomes the zoom laid out and, for a
  // PDF, is saved. The value the reader mounts with is no change.
  const committed = React.useRef(temporaryScale);
  const bookIdRef = React.useRef(bookId);
  bookIdRef.current = bookId;
  React.useEffect(() => {
    if (committed.current === temporaryScale) return;
    const forBook = bookIdRef.current;
    const timer = setTimeout(() => {
      committed.current = temporaryScale;
      setScaleState(temporaryScale);
      const sameBook = readerSelectors.getReaderData(store.getState()).bookId === forBook;
      if (typeRef.current === 'PDF' && sameBook) void dispatch(readerActions.asyncActions.updateViewState({ scale: temporaryScale }));
    }, ZOOM_COMMIT_MS);
    return () => clearTimeout(timer);
  }, [temporaryScale, dispatch, store]);

  const value = React.useMemo<DocumentWithExtras>(
    () => ({
      data,
      type,
      progress,
      loading: preparing || opening,
      prepareError,
      error,
      pdfDocument,
      extras,
      findController: type === 'PDF' ? pdfFindController : findController,
      location,
      scale,
      temporaryScale,
      elementOrigin,
      screenOrigin,
      setData,
      setType,
      setProgress,
      setPrepareError,
      setEpubError,
      setPreparingDocumentData,
      setLocation,
      setScale,
      setTemporaryScale,
      setElementOrigin,
      setScreenOrigin,
      setFindController,
      setOutline,
    }),
    [data, type, progress, preparing, opening, prepareError, error, pdfDocument, extras, findController, pdfFindController, location, scale, temporaryScale, elementOrigin, screenOrigin, setData, setLocation, setScale, setEpubError],
  );

  return <DocumentWithExtrasContext.Provider value={value}>{children}</DocumentWithExtrasContext.Provider>;
}
