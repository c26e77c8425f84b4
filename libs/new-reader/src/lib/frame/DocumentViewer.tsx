// Takes in the document from the loader and shows what fits it: the loading screen, the error screen, or
// the viewer of its type.
import * as React from 'react';
import { errorMessages, type ErrorType, type LoadingBook } from '@lumenleaf/data';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import type { DocumentData } from '../document/types';
import { pageLabelsData } from '../pdf/pageLabels';
import { applicationActions, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { BookLoading } from './BookLoading';
import { DocumentErrorBoundary, ErrorScreen } from './ErrorScreen';
import { LoadingIcon } from '@lumenleaf/component-library';
import { usePinnedToolbars, useToolbarInsets } from '../bars/toolbarLayout';
import { usePDFToggleToolbarsListener } from '../bars/usePDFToggleToolbarsListener';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { ImageViewer } from './ImageViewer';
import { MediaViewer } from './MediaViewer';

// The PDF engine and its viewer load with the first PDF opened, the EPUB engine (and its zip reader) with
// the first EPUB.
const PDFViewer = React.lazy(() => import('../pdf/PDFViewer').then(({ PDFViewer: viewer }) => ({ default: viewer })));
const ConnectedEPUBViewer = React.lazy(() =>
  import('../epub/ConnectedEPUBViewer').then(({ ConnectedEPUBViewer: viewer }) => ({ default: viewer })),
);

export interface DocumentViewerProps {
  documentData: DocumentData;
  book?: LoadingBook;
  column: HTMLElement | null;
  onGoBack(): void;
  onReload(): void;
  onDocumentRefused?(error: ErrorType): Promise<void> | void;
}

export const UNKNOWN_CONTENT = 'Cannot load this content.';
export const SOMETHING_WENT_WRONG = 'Something went wrong';

export function DocumentViewer({ documentData, book, column, onGoBack, onReload, onDocumentRefused }: DocumentViewerProps) {
  const doc = useDocumentWithExtras();
  const dispatch = useReaderDispatch();
  const bookId = useReaderSelector((state) => readerSelectors.getReaderData(state).bookId);
  const { setData, setPrepareError, setType, setProgress, setPreparingDocumentData } = doc;

  React.useEffect(() => setData(documentData.data ?? undefined), [documentData.data, setData]);
  React.useEffect(() => setPrepareError(documentData.error), [documentData.error, setPrepareError]);
  React.useEffect(() => setType(documentData.type), [documentData.type, setType]);
  React.useEffect(() => setProgress(documentData.progress), [documentData.progress, setProgress]);
  React.useEffect(() => setPreparingDocumentData(documentData.loading), [documentData.loading, setPreparingDocumentData]);

  // A viewer never acts on a request made in another book: the request is forgotten when the book
  // changes and when the reader closes. One made while this book loads stays for its viewer.
  const firstBook = React.useRef(true);
  React.useEffect(() => {
    if (firstBook.current) firstBook.current = false;
    else dispatch(readerActions.clearDocumentControl());
  }, [bookId, dispatch]);
  React.useEffect(() => () => void dispatch(readerActions.clearDocumentControl()), [dispatch]);

  const { labels } = doc.extras;
  React.useEffect(() => {
    if (!doc.pdfDocument || !labels.length) return;
    dispatch(readerActions.updateReaderData(pageLabelsData(labels)));
  }, [doc.pdfDocument, labels, dispatch]);

  React.useEffect(() => {
    if (doc.prepareError) dispatch(applicationActions.updateApplication({ toolbarsOpen: false }));
  }, [doc.prepareError, dispatch]);

  // The engine's own failure to open a book shows the error screen too, rather than a spinner for ever,
  // once the reader page has heard of it (and taken the refused file out of the cache, so that Retry
  // fetches it again).
  const refused = doc.prepareError ? undefined : doc.error;
  const [heard, setHeard] = React.useState<ErrorType>();
  const told = React.useRef(onDocumentRefused);
  told.current = onDocumentRefused;
  React.useEffect(() => {
    if (!refused) return;
    let current = true;
    Promise.resolve()
      .then(() => told.current?.(refused))
      .catch(() => {})
      .finally(() => current && setHeard(refused));
    return () => {
      current = false;
    };
  }, [refused]);
  const failure = doc.prepareError ?? (refused && heard === refused ? refused : undefined);
  let content: React.ReactNode;
  if (failure) content = <ErrorScreen message={errorMessages[failure.type]} onReload={onReload} onGoBack={onGoBack} />;
  else if (refused || doc.loading || !doc.type) content = <BookLoading book={book} progress={doc.progress} onCancel={onGoBack} />;
  else if (doc.type === 'PDF')
    content = (
      <React.Suspense fallback={<LoadingIcon loading position="fixed" />}>
        <PDFViewer />
      </React.Suspense>
    );
  else if (doc.type === 'EPUB')
    content = (
      <React.Suspense fallback={<LoadingIcon loading position="fixed" />}>
        <ConnectedEPUBViewer />
      </React.Suspense>
    );
  else if (doc.type === 'PLAYER' && doc.data !== undefined) content = <MediaViewer data={doc.data} />;
  else if (doc.type === 'IMAGE' && doc.data !== undefined) content = <ImageViewer data={doc.data} title={book?.title} />;
  else content = <ErrorScreen message={UNKNOWN_CONTENT} onReload={onReload} onGoBack={onGoBack} />;

  // The pages sit between pinned bars; reader view on a smaller screen keeps clear of the bottom bar only.
  const pinned = usePinnedToolbars();
  const readerView = useReaderView();
  const smallReaderView = readerView.open && !pinned;
  const insets = useToolbarInsets(column, pinned || smallReaderView);
  const padding: React.CSSProperties = pinned
    ? { paddingTop: insets.top, paddingBottom: insets.bottom }
    : smallReaderView
      ? { paddingTop: 'env(safe-area-inset-top)', paddingBottom: insets.bottom }
      : {};
  const [area, setArea] = React.useState<HTMLDivElement | null>(null);
  usePDFToggleToolbarsListener(area);

  return (
    <div id="clickaway-listener" ref={setArea} className="lmf-relative lmf-min-h-0 lmf-flex-1" style={padding}>
      <DocumentErrorBoundary
        key={bookId}
        message={doc.prepareError ? errorMessages[doc.prepareError.type] : SOMETHING_WENT_WRONG}
        onReload={onReload}
        onGoBack={onGoBack}
      >
        {content}
      </DocumentErrorBoundary>
    </div>
  );
}
