// The EPUB viewer as the reader mounts it: measured to the room between the bars, fed from the store
// and the document state, and started once its box has a size and the reader knows the book.
import * as React from 'react';
import { useSearchParams } from 'react-router-dom';
import { annotationsActions, annotationsSelectors, bookmarksActions, bookmarksSelectors } from '@lumenleaf/state';
import type { DocumentControlActions, PageLabel } from '@lumenleaf/data';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useBoxSize } from '../frame/useBoxSize';
import { pageLabelsData } from '../pdf/pageLabels';
import { ReaderView } from '../readerView/ReaderView';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { applicationActions, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { usePublishEpubHandle, type EpubHandle } from './EpubDocumentContext';
import { getPageLabelByString } from './epubRules';
import { EpubViewer, type EpubAnnotation } from './EpubViewer';
import type { EpubMode } from './epubThemes';
import { shouldSkipToolbarToggle } from '../bars/toggleGuard';
import { useEpubFindController } from '../search/useEpubFindController';
import { bookmarkTarget } from '../sheets/bookmarkPlaces';
import { ModalManager } from '../sheets/ModalManager';
import { filterAnnoByOptions } from '../notes/annotationFilter';
import { PageItemBoundary } from '../notes/PageItemBoundary';
import { SelectionStream } from '../selection/SelectionStream';
import { useTextSelection } from '../selection/TextSelectionProvider';
import type Contents from 'epubjs/types/contents';

export function ConnectedEPUBViewer() {
  const doc = useDocumentWithExtras();
  const dispatch = useReaderDispatch();
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const storeRequest = useReaderSelector(readerSelectors.getDocumentControl);
  // While reader view is open the pages stay laid out behind it, at their size and hidden, for reader
  // view follows the reader's place in them; they take no keys, and no request reaches them until it
  // closes (the first one after is the place reader view reached).
  const readerView = useReaderView().open;
  const heldRequest = React.useRef(storeRequest);
  if (!readerView) heldRequest.current = storeRequest;
  const request = readerView ? heldRequest.current : storeRequest;
  const readerViewOpen = React.useRef(readerView);
  readerViewOpen.current = readerView;
  const bookAnnotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook);
  const { annotationFilter, annotationFilterUsers } = readerData.viewState;
  // The pages draw what the saved filter lets through, as the PDF pages do.
  const annotations = React.useMemo(
    () =>
      annotationFilter !== undefined && annotationFilterUsers !== undefined
        ? bookAnnotations.filter((annotation) => filterAnnoByOptions(annotation, annotationFilter, annotationFilterUsers))
        : bookAnnotations,
    [bookAnnotations, annotationFilter, annotationFilterUsers],
  );
  const { setSelectionState, customTextSelection, setCustomTextSelection, setEpubContents } = useTextSelection();
  const [contents, setContents] = React.useState<Contents>();
  const onContents = React.useCallback(
    (next: Contents) => {
      setContents(next);
      setEpubContents(next as never);
    },
    [setEpubContents],
  );
  React.useEffect(() => () => setEpubContents(undefined), [setEpubContents]);
  const [touchLayer, setTouchLayer] = React.useState<HTMLDivElement | null>(null);
  // The touch engine measures in the frame's coordinates (the frame is wider than its box, its pages
  // columns shifted inside it): a box of the reader's document is given from the frame's corner.
  const frameBounds = React.useCallback(
    (element: Element) => {
      const box = element.getBoundingClientRect();
      const frame = (contents?.window?.frameElement as Element | null | undefined)?.getBoundingClientRect();
      return frame ? new DOMRect(box.left - frame.left, box.top - frame.top, box.width, box.height) : box;
    },
    [contents],
  );
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const bookmarks = useReaderSelector(bookmarksSelectors.getBookmarks);
  const publishHandle = usePublishEpubHandle();
  const [handle, setHandle] = React.useState<EpubHandle>();
  const onHandle = React.useCallback(
    (next: EpubHandle | undefined) => {
      setHandle(next);
      publishHandle(next);
    },
    [publishHandle],
  );
  const pagesBox = React.useRef<HTMLDivElement>(null);
  const behindReaderView = readerView && !!handle;
  React.useLayoutEffect(() => {
    pagesBox.current?.toggleAttribute('inert', behindReaderView);
  }, [behindReaderView]);

  // Each bookmark is labelled with its page once the book shows, again once its pages are known (a
  // book's first opening shows it while they are made) and whenever the bookmarks change.
  const pageCount = readerData.numPages;
  React.useEffect(() => {
    if (!handle) return;
    const locations = handle.book.locations as unknown as { _locations?: string[]; epubcfi: { compare(a: string, b: string): number } };
    const starts = locations._locations ?? [];
    for (const bookmark of bookmarks) {
      // A bookmark of digits only is an older one, holding its page's index from 0.
      const label = /^\d+$/.test(bookmark.location)
        ? bookmarkTarget(bookmark.location, 'EPUB')
        : getPageLabelByString(bookmark.location, starts, (a, b) => locations.epubcfi.compare(a, b));
      dispatch(bookmarksActions.updateBookmarkPageLabels({ id: bookmark.id, label }));
    }
  }, [handle, bookmarks, pageCount, dispatch]);
  const [searchParams] = useSearchParams();
  const [box, setBox] = React.useState<HTMLDivElement | null>(null);
  const boxSize = useBoxSize(box);
  // Behind reader view the pages keep the size they had: on a smaller screen reader view brings the
  // bottom bar, and a new size would lay the book out again at its old place, undoing the place
  // reader view moved it to. The size of the moment applies once reader view closes.
  const heldSize = React.useRef(boxSize);
  if (!behindReaderView) heldSize.current = boxSize;
  const { width, height } = behindReaderView ? heldSize.current : boxSize;
  const { bookId, cloudId, viewState, bookOptions } = readerData;
  const { data, setLocation, setOutline, setEpubError, setFindController } = doc;
  const findController = useEpubFindController(handle);
  React.useEffect(() => setFindController(findController), [findController, setFindController]);
  React.useEffect(() => () => setFindController(undefined), [setFindController]);

  const makeRequest = React.useCallback((action: DocumentControlActions) => void dispatch(readerActions.updateDocumentControl(action)), [dispatch]);
  const setPageLabels = React.useCallback((labels: PageLabel[]) => dispatch(readerActions.updateReaderData(pageLabelsData(labels))), [dispatch]);

  const ready = width > 0 && height > 0 && !!bookId && !!cloudId && data !== undefined;
  return (
    <div
      ref={setBox}
      className="lmf-relative lmf-h-full lmf-w-full lmf-overflow-hidden"
      style={{ paddingTop: 'env(safe-area-inset-top)', paddingBottom: 'env(safe-area-inset-bottom)' }}
    >
      {behindReaderView && <ReaderView />}
      <div ref={pagesBox} className="lmf-relative lmf-h-full lmf-w-full" style={behindReaderView ? { visibility: 'hidden' } : undefined}>
        {ready && (
          <EpubViewer
            data={data}
            width={width}
            height={height}
            initialPlace={searchParams.get('p') ?? undefined}
            savedLocation={viewState.location}
            theme={viewState.epubMode as EpubMode | undefined}
            fontFamily={viewState.epubFont}
            fontSize={viewState.epubFontSize ? `${viewState.epubFontSize}rem` : undefined}
            storedPages={bookOptions.epubPages}
            savePages={(epubPages) => void dispatch(readerActions.asyncActions.updateEpubPages({ bookId, epubPages }))}
            annotations={annotations as unknown as EpubAnnotation[]}
            selectedAnnotationId={selected?.id}
            selectAnnotation={(id) => dispatch(annotationsActions.setSelectedAnnotation(id))}
            deselect={() => dispatch(annotationsActions.setSelectedAnnotation(''))}
            request={request}
            makeRequest={makeRequest}
            takeToggleGuard={shouldSkipToolbarToggle}
            toggleToolbars={(open) =>
              dispatch(open === undefined ? applicationActions.toggleToolbars() : applicationActions.updateApplication({ toolbarsOpen: open }))
            }
            onContents={onContents}
            customTextSelection={customTextSelection}
            setCustomTextSelection={setCustomTextSelection}
            onSectionChange={(win) => {
              if (!readerViewOpen.current) win.focus();
            }}
            onKeyUp={(key) => {
              if (readerViewOpen.current) return;
              if (key.key === 'ArrowRight') makeRequest({ type: 'next' });
              else if (key.key === 'ArrowLeft') makeRequest({ type: 'prev' });
            }}
            setOutline={setOutline}
            setPageLabels={setPageLabels}
            setLocation={(start, rendition, end) => setLocation(start, rendition as never, end)}
            onHandle={onHandle}
            onOpenError={(error) => setEpubError({ type: 'DocumentError', error })}
          />
        )}
        {/* The touch selection's markers and canvas: in the reader's document, over the frame. */}
        <div ref={setTouchLayer} className="lmf-pointer-events-none lmf-absolute lmf-inset-0 lmf-overflow-hidden" data-testid="epub-touch-layer" />
      </div>
      {contents?.document?.body && contents.window && pagesBox.current && touchLayer && (
        <PageItemBoundary>
          <SelectionStream
            element={contents.document.body}
            boundsElement={pagesBox.current}
            window={contents.window}
            custom={customTextSelection}
            location={viewState.location ?? ''}
            markersContainer={touchLayer}
            selectionCanvasContainer={touchLayer}
            pointerEventsBounds={document.documentElement}
            mapElementBounds={frameBounds}
            onSelectionStateChange={setSelectionState}
          />
        </PageItemBoundary>
      )}
      <ModalManager />
    </div>
  );
}
