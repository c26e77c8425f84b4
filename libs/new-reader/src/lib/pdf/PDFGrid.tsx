// The page strip: lays out every slot, renders only the slots around the current one, fetches their pages
// and releases the pages that leave. Cells sit in the DOM in slot order whatever the fetch order, so
// moving through the book never reorders nodes.
import * as React from 'react';
import { LoadingIcon } from '@lumenleaf/component-library';
import { tourTarget } from '@lumenleaf/tour';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { pdfActions, pdfSelectors, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { cellBox, computeGridLayout, CSS_PIXELS_PER_POINT, mostCommon, type Size } from './gridLayout';
import type { PDFPageProxy } from './engine';
import { PagePips } from '../notes/PagePips';
import { PDFPage } from './PDFPage';
import { bufferedSlots, buildSlotMap } from './slotMap';
import { usePDFGridNavigation } from './usePDFGridNavigation';
import { useThreadRoom } from './useThreadRoom';
import { useZoom } from './useZoom';

export interface PDFGridProps {
  outerWidth: number;
  outerHeight: number;
  /** The page whose comment strip is open, if any. */
  threadPage?: number;
  /** What the comment strip's slot shows. */
  renderThreadStrip?(props: { pageNumber: number; width: number; height: number; side: boolean }): React.ReactNode;
}

const isWholePage = (location: string | undefined, pageCount: number) => {
  if (location === undefined || !/^\d+$/.test(location)) return false;
  const page = Number(location);
  return page >= 0 && page <= pageCount;
};

const pageSizeOf = (page: PDFPageProxy): Size => {
  const viewport = page.getViewport({ scale: 1 });
  return { width: viewport.width * CSS_PIXELS_PER_POINT, height: viewport.height * CSS_PIXELS_PER_POINT };
};

export function PDFGrid({ outerWidth, outerHeight, threadPage, renderThreadStrip }: PDFGridProps) {
  const doc = useDocumentWithExtras();
  const { pdfDocument, extras, location, setLocation, scale, temporaryScale, elementOrigin, screenOrigin, progress } = doc;
  const { setTemporaryScale, setElementOrigin, setScreenOrigin } = doc;
  const dispatch = useReaderDispatch();
  const settings = useReaderSelector((state) => pdfSelectors.getPDFData(state).settings);
  const request = useReaderSelector(readerSelectors.getDocumentControl);
  const pageCount = pdfDocument?.numPages ?? 0;
  const slotMap = React.useMemo(() => buildSlotMap(pageCount, threadPage), [pageCount, threadPage]);
  const { room: threadRoom, gliding } = useThreadRoom(slotMap.threadPage);

  const scrollBox = React.useRef<HTMLDivElement>(null);
  const gridBox = React.useRef<HTMLDivElement>(null);

  // Measured (and estimated) page sizes at zoom 1, and the fetched pages, for as long as the document.
  const [pageSizes, setPageSizes] = React.useState<ReadonlyMap<number, Size>>(() => new Map());
  const [pages, setPages] = React.useState<ReadonlyMap<number, PDFPageProxy>>(() => new Map());
  const fetching = React.useRef(new Set<number>());
  const openDocument = React.useRef(pdfDocument);
  openDocument.current = pdfDocument;

  // The slot the grid is on: the one navigation last reported while it is still on `location`'s page.
  const [reportedSlot, setReportedSlot] = React.useState<number>();
  const locationPage = location !== undefined && /^\d+$/.test(location) ? Number(location) : undefined;
  const currentSlot =
    reportedSlot !== undefined && locationPage !== undefined && slotMap.pageOfSlot(reportedSlot) === locationPage
      ? reportedSlot
      : locationPage !== undefined && locationPage >= 1
        ? slotMap.slotOfPage(locationPage)
        : 1;

  const onSlot = React.useCallback(
    (slot: number) => {
      setReportedSlot(slot);
      setLocation(String(slotMap.pageOfSlot(slot)));
    },
    [slotMap, setLocation],
  );

  React.useEffect(() => {
    if (pdfDocument && !isWholePage(location, pageCount)) setLocation('1');
  }, [pdfDocument, location, pageCount, setLocation]);

  // The page shown draws first and its neighbours once it has drawn (or failed to), so that the page
  // the reader waits for never queues behind them in the engine. A page once let draw stays so.
  const shownPage = slotMap.pageOfSlot(currentSlot);
  const [drawnPages, setDrawnPages] = React.useState<ReadonlySet<number>>(() => new Set());
  const onDrawn = React.useCallback(
    (page: number) => setDrawnPages((drawn) => (drawn.has(page) ? drawn : new Set(drawn).add(page))),
    [],
  );
  const letDraw = React.useRef(new Set<number>());
  const mayDraw = (page: number) => {
    if (page === shownPage || drawnPages.has(shownPage)) letDraw.current.add(page);
    return letDraw.current.has(page);
  };

  const rendered = React.useMemo(
    () => bufferedSlots(currentSlot, settings.bufferSize, slotMap.numSlots),
    [currentSlot, settings.bufferSize, slotMap],
  );
  const renderedPages = React.useMemo(
    () => rendered.map((slot) => slotMap.slotInfo(slot)).flatMap((info) => (info?.type === 'page' ? [info.pageNumber] : [])),
    [rendered, slotMap],
  );

  // Estimate the pages about to show, fetch them in buffer order, release those that left.
  React.useEffect(() => {
    if (!pdfDocument) return;
    setPageSizes((sizes) => {
      if (!sizes.size || renderedPages.every((page) => sizes.has(page))) return sizes;
      const estimate = { width: mostCommon([...sizes.values()].map((s) => s.width)), height: mostCommon([...sizes.values()].map((s) => s.height)) };
      const next = new Map(sizes);
      for (const page of renderedPages) if (!next.has(page)) next.set(page, estimate);
      return next;
    });
    for (const page of renderedPages) {
      if (pages.has(page) || fetching.current.has(page)) continue;
      fetching.current.add(page);
      pdfDocument.getPage(page).then(
        (proxy) => {
          fetching.current.delete(page);
          if (openDocument.current !== pdfDocument) return;
          setPageSizes((sizes) => new Map(sizes).set(page, pageSizeOf(proxy)));
          setPages((fetched) => new Map(fetched).set(page, proxy));
        },
        () => fetching.current.delete(page),
      );
    }
    const keep = new Set(renderedPages);
    const released = [...pages.entries()].filter(([page, proxy]) => !keep.has(page) && proxy.cleanup());
    if (released.length) {
      setPages((fetched) => {
        const next = new Map(fetched);
        for (const [page] of released) next.delete(page);
        return next;
      });
    }
  }, [pdfDocument, renderedPages, pages]);

  const layout = React.useMemo(
    () =>
      computeGridLayout({
        outerWidth,
        outerHeight,
        flow: settings.flow === 'Vertical' ? 'Vertical' : 'Horizontal',
        continuous: settings.continuous,
        gutterSize: settings.gutterSize,
        zoom: scale,
        slotMap,
        pageSizes,
        threadRoom,
      }),
    [outerWidth, outerHeight, settings.flow, settings.continuous, settings.gutterSize, scale, slotMap, pageSizes, threadRoom],
  );

  React.useEffect(() => {
    dispatch(
      pdfActions.updatePDFData({
        baseScale: layout.fitScale,
        scale: layout.v,
        mostCommonWidth: layout.mostCommonWidth,
        mostCommonHeight: layout.mostCommonHeight,
      }),
    );
  }, [dispatch, layout.fitScale, layout.v, layout.mostCommonWidth, layout.mostCommonHeight]);

  const previousScroll = useZoom({ temporaryScale, setTemporaryScale, setElementOrigin, setScreenOrigin, scrollBox, gridBox });
  usePDFGridNavigation({
    layout,
    slotMap,
    scrollBox,
    currentSlot,
    onSlot,
    request,
    linkService: extras.linkService,
    documentOpen: Boolean(pdfDocument),
    previousScroll,
    screenOrigin,
    elementOrigin,
    continuous: settings.continuous,
    gutterSize: settings.gutterSize,
  });

  const horizontal = settings.flow !== 'Vertical';
  const empty = !(layout.stripLength > 0 && layout.crossSize > 0);
  const slots = [...rendered].sort((a, b) => a - b);

  return (
    <div
      ref={scrollBox}
      className="lmf-pdf-grid lmf-relative lmf-overflow-auto"
      style={{ width: outerWidth, height: outerHeight, scrollbarWidth: 'none', touchAction: 'pan-x pan-y' }}
      data-testid="pdf-grid"
    >
      <div
        ref={gridBox}
        className="lmf-relative"
        style={{
          width: layout.gridWidth,
          height: layout.gridHeight,
          marginLeft: layout.margins.left,
          marginTop: layout.margins.top,
          transform: temporaryScale !== scale ? `scale(${temporaryScale / scale})` : undefined,
          transformOrigin: `${elementOrigin.x}px ${elementOrigin.y}px`,
        }}
      >
        {!empty &&
          slots.map((slot) => {
            const info = slotMap.slotInfo(slot);
            if (!info) return null;
            const thread = info.type === 'thread';
            const box = cellBox(layout, slot, thread);
            const style: React.CSSProperties = {
              position: 'absolute',
              ...box,
              transition: gliding ? 'left 240ms cubic-bezier(0.2, 0.8, 0.2, 1), top 240ms cubic-bezier(0.2, 0.8, 0.2, 1)' : undefined,
            };
            if (thread) {
              return (
                <div key={`thread-${info.pageNumber}`} style={style} data-thread-page={info.pageNumber} {...tourTarget('reader.pageThread')}>
                  {renderThreadStrip?.({ pageNumber: info.pageNumber, width: box.width, height: box.height, side: horizontal })}
                </div>
              );
            }
            return (
              <div key={`page-${info.pageNumber}`} style={style} data-pagenumber={info.pageNumber} {...tourTarget('reader.page')}>
                <PDFPage
                  page={pages.get(info.pageNumber)}
                  pageNumber={info.pageNumber}
                  v={layout.v}
                  width={box.width}
                  height={box.height}
                  extras={extras}
                  maxCanvasPixels={settings.maxCanvasPixels}
                  mayDraw={mayDraw(info.pageNumber)}
                  onDrawn={onDrawn}
                />
                <PagePips pageNumber={info.pageNumber} scale={layout.v} />
              </div>
            );
          })}
      </div>
      {empty && <LoadingIcon loading position="fixed" progress={progress} />}
    </div>
  );
}
