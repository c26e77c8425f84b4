// One rendered page: the engine's page view (canvas, text layer, link layer) in the cell, drawn at the
// view scale. A zoom first stretches the old drawing; the page draws again 400 ms after its last size
// change, so a gesture never waits for drawing.
import * as React from 'react';
import { LoadingIcon } from '@lumenleaf/component-library';
import { lmfLogger } from '@lumenleaf/common';
import { AnnotationMode, PDFPageView, RenderingCancelledException, type PDFPageProxy } from './engine';
import { ConnectedShapesRenderer } from '../drawing/ConnectedShapesRenderer';
import { ConnectedPDFHighlightsRenderer } from '../notes/PDFHighlightsRenderer';
import { PageItemBoundary } from '../notes/PageItemBoundary';
import { SelectionStream } from '../selection/SelectionStream';
import { useTextSelection } from '../selection/TextSelectionProvider';
import type { PDFExtras } from './pdfExtras';
import './pdfPage.css';

export const REDRAW_DELAY_MS = 400;

export interface PDFPageProps {
  page: PDFPageProxy | undefined;
  pageNumber: number;
  /** The view scale. */
  v: number;
  width: number;
  height: number;
  extras: Partial<PDFExtras>;
  maxCanvasPixels?: number;
  /** False holds the drawing back (the page shown draws first, its neighbours after it). */
  mayDraw?: boolean;
  /** Told once the page's first drawing has ended, well or not. */
  onDrawn?(pageNumber: number): void;
}

export function PDFPage({ page, pageNumber, v, width, height, extras, maxCanvasPixels, mayDraw = true, onDrawn }: PDFPageProps) {
  const container = React.useRef<HTMLDivElement>(null);
  const view = React.useRef<PDFPageView>(undefined);
  const [rendered, setRendered] = React.useState(false);
  // Counts finished drawings: each one replaces the text layer, and whatever binds to it renders again.
  const [, setDrawings] = React.useState(0);
  const { eventBus, linkService, pdfFindController } = extras;
  const vRef = React.useRef(v);
  vRef.current = v;

  const told = React.useRef(onDrawn);
  told.current = onDrawn;
  const draw = React.useCallback((pageView: PDFPageView) => {
    pageView.draw().then(
      () => {
        if (view.current !== pageView) return;
        setRendered(true);
        setDrawings((count) => count + 1);
        told.current?.(pageNumber);
      },
      (reason: unknown) => {
        if (reason instanceof RenderingCancelledException) return;
        lmfLogger.warn(`renderView: "${reason instanceof Error ? reason.message : String(reason)}"`);
        told.current?.(pageNumber);
      },
    );
  }, [pageNumber]);

  React.useEffect(() => {
    const element = container.current;
    // Only once the document's own bus exists, so no page ends up on a bus of its own.
    if (!page || !eventBus || !element || !mayDraw) return;
    const pageView = new PDFPageView({
      container: element,
      eventBus,
      id: pageNumber,
      scale: vRef.current,
      defaultViewport: page.getViewport({ scale: 1 }),
      annotationMode: AnnotationMode.ENABLE_FORMS,
      maxCanvasPixels,
      layerProperties: { linkService, findController: pdfFindController, enableScripting: false },
    });
    pageView.setPdfPage(page);
    view.current = pageView;
    setRendered(false);
    draw(pageView);
    return () => {
      view.current = undefined;
      pageView.destroy();
      pageView.div.remove();
    };
  }, [page, eventBus, linkService, pdfFindController, pageNumber, maxCanvasPixels, draw, mayDraw]);

  React.useEffect(() => {
    const pageView = view.current;
    if (!pageView || pageView.scale === v) return;
    pageView.update({ scale: v, drawingDelay: REDRAW_DELAY_MS });
    const timer = setTimeout(() => {
      if (view.current !== pageView) return;
      pageView.update({ scale: v });
      draw(pageView);
    }, REDRAW_DELAY_MS);
    return () => clearTimeout(timer);
  }, [v, draw]);

  const { setSelectionState, customTextSelection, setCustomTextSelection } = useTextSelection();
  const [cell, setCell] = React.useState<HTMLDivElement | null>(null);
  // The engine makes a new text layer with each drawing; what binds to it takes the one there now.
  const textLayer = rendered ? ((view.current?.textLayer?.div as HTMLElement | undefined) ?? undefined) : undefined;
  const onPointer = (event: React.PointerEvent) => {
    if (event.pointerType === 'mouse') setCustomTextSelection(false);
    else if (event.pointerType === 'touch' || event.pointerType === 'pen') setCustomTextSelection(true);
  };

  return (
    <div
      ref={setCell}
      className="lmf-relative"
      style={{ width, height }}
      data-drawn={rendered ? 'true' : undefined}
      data-custom-selection={customTextSelection ? '' : undefined}
      onPointerDown={onPointer}
      onPointerUp={onPointer}
      onContextMenu={(event) => {
        if (customTextSelection) event.preventDefault();
      }}
    >
      <div className="lmf-absolute lmf-inset-0 lmf-bg-white" />
      <div ref={container} className="pdfViewer lmf-pdf-page lmf-absolute lmf-inset-0" />
      {!rendered && <LoadingIcon loading position="absolute" size="sm" />}
      {textLayer && (
        <PageItemBoundary>
          <SelectionStream element={textLayer} boundsElement={textLayer} custom={customTextSelection} location={String(pageNumber)} onSelectionStateChange={setSelectionState} />
        </PageItemBoundary>
      )}
      <PageItemBoundary>
        <ConnectedPDFHighlightsRenderer scale={v} pageNumber={pageNumber} pageContainer={cell} rootContainer={textLayer} visible />
      </PageItemBoundary>
      <PageItemBoundary>
        <ConnectedShapesRenderer pageNumber={pageNumber} width={width} height={height} v={v} />
      </PageItemBoundary>
    </div>
  );
}
