// The scrolling box of the PDF's pages. It opens the book at its place: the page of the address's `p`,
// else the saved position, once the reader data of the book is in the store.
import * as React from 'react';
import { useSearchParams } from 'react-router-dom';
import type { DocumentControlActions } from '@lumenleaf/data';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { openingPlace } from '../document/openingPlace';
import { LoadingIcon } from '@lumenleaf/component-library';
import { pdfSelectors, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { useBoxSize } from '../frame/useBoxSize';
import { ReaderView } from '../readerView/ReaderView';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { PageThreadStrip } from '../notes/PageThreadStrip';
import { useNotes } from '../notes/NotesContext';
import { PDFGrid } from './PDFGrid';
import { stripKeyTurn } from './stripInput';
import { isEditable } from './useZoom';
import { ModalManager } from '../sheets/ModalManager';
import { PDFPrintIframe } from '../print/PDFPrintIframe';

/** The design system's dark background. */
export const DARK_BACKGROUND = 'hsl(217 33% 17%)';

export function PDFViewer() {
  const doc = useDocumentWithExtras();
  const { location, setLocation, setScale, pdfDocument, progress } = doc;
  const dispatch = useReaderDispatch();
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const darkMode = useReaderSelector((state) => pdfSelectors.getPDFData(state).settings.darkMode);
  const readerView = useReaderView().open;
  const { thread } = useNotes();
  const [searchParams] = useSearchParams();
  const addressPlace = searchParams.get('p');
  const [box, setBox] = React.useState<HTMLDivElement | null>(null);
  const { width, height } = useBoxSize(box);
  // The saved place is known once the reader page has handed over the book's reader data.
  const placeKnown = Boolean(readerData.bookId);
  const savedLocation = readerData.viewState.location;
  const savedScale = readerData.viewState.scale;

  const start = openingPlace('PDF', addressPlace, savedLocation);
  React.useEffect(() => {
    if (placeKnown && location === undefined && start) setLocation(String(start));
  }, [placeKnown, location, start, setLocation]);
  // The grid opens on the place set above; without one it starts on page 1.
  const ready = Boolean(pdfDocument) && placeKnown && (location !== undefined || !start);

  const zoomTaken = React.useRef(false);
  React.useEffect(() => {
    if (!placeKnown || zoomTaken.current) return;
    zoomTaken.current = true;
    if (typeof savedScale === 'number' && Number.isFinite(savedScale)) setScale(savedScale);
  }, [placeKnown, savedScale, setScale]);

  // Ctrl or Cmd with the arrows turns pages; so do the page keys, which also reach the first and the last
  // page, when they are meant for the pages (not typed into a field, not pressed on a control elsewhere).
  const pageCount = pdfDocument?.numPages ?? 0;
  React.useEffect(() => {
    // Reader view, shown in the pages' place, turns its own pages.
    if (readerView) return;
    const turn = (action: DocumentControlActions) => dispatch(readerActions.updateDocumentControl(action));
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && (event.key === 'ArrowRight' || event.key === 'ArrowLeft')) {
        event.preventDefault();
        turn({ type: event.key === 'ArrowRight' ? 'next' : 'prev' });
        return;
      }
      const target = event.target;
      const onPages = !target || target === document.body || target === document.documentElement || (target instanceof Node && !!box?.contains(target));
      if (!onPages || isEditable(target) || !pageCount) return;
      const action = stripKeyTurn(event);
      if (!action) return;
      event.preventDefault();
      if (action === 'next' || action === 'prev') turn({ type: action });
      else turn({ type: 'changeLocation', payload: { location: action === 'first' ? '1' : String(pageCount) } });
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dispatch, box, pageCount, readerView]);

  return (
    <div
      ref={setBox}
      className="lmf-pdf-viewer lmf-relative lmf-h-full lmf-w-full lmf-overflow-hidden"
      style={{ background: darkMode ? DARK_BACKGROUND : undefined, scrollbarWidth: 'none' }}
      data-testid="pdf-viewer"
    >
      {ready && readerView ? (
        <ReaderView />
      ) : ready ? (
        <PDFGrid
          outerWidth={width}
          outerHeight={height}
          threadPage={thread?.pageNumber}
          renderThreadStrip={(strip) => <PageThreadStrip {...strip} />}
        />
      ) : (
        <LoadingIcon loading position="fixed" progress={progress} />
      )}
      <ModalManager />
      {readerData.printMode && readerData.bookOptions.printable && pdfDocument && (
        <PDFPrintIframe pdfDocument={pdfDocument} pageCount={pdfDocument.numPages} onClose={() => dispatch(readerActions.updateReaderData({ printMode: false }))} />
      )}
    </div>
  );
}
