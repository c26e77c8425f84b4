// One PDF page's text highlights, drawn over its text layer at the page's zoom, and picked by a click on
// the page: the highlight drawn last (on top) under the point wins. Records that lack their rectangles are
// skipped, so a malformed note from another client draws nothing rather than breaking the page.
import * as React from 'react';
import type { Annotation, AnnotationRect } from '@lumenleaf/data';
import { annotationsActions, annotationsSelectors } from '@lumenleaf/state';
import { readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { filterAnnoByOptions } from './annotationFilter';

export const CARD_ELEMENT_ID = 'annotation-popover';
/** Marks what lies over a page without being the page: a click there neither deselects nor picks a highlight. */
export const KEEPS_SELECTION_ATTRIBUTE = 'data-keeps-selection';

interface Drawable {
  id: string;
  color: string;
  rects: AnnotationRect[];
}

function isRect(rect: unknown): rect is AnnotationRect {
  const r = rect as AnnotationRect | null;
  return !!r && [r.width, r.height].every(Number.isFinite) && Number.isFinite(r.left ?? r.x) && Number.isFinite(r.top ?? r.y);
}

/** The page's text highlights that can be drawn, in order. */
export function drawableHighlights(annotations: readonly Annotation[]): Drawable[] {
  const drawable: Drawable[] = [];
  for (const annotation of annotations) {
    if (annotation.type !== 'Text') continue;
    const rects = (annotation.data as { rects?: unknown } | undefined)?.rects;
    if (!Array.isArray(rects)) continue;
    const usable = rects.filter(isRect);
    if (usable.length) drawable.push({ id: annotation.id, color: annotation.color ?? '#FFF100', rects: usable });
  }
  return drawable;
}

/** The id of the highlight under a point relative to the text layer, the last drawn first. */
export function highlightAt(drawable: readonly Drawable[], x: number, y: number, scale: number): string | undefined {
  for (let i = drawable.length - 1; i >= 0; i--) {
    const hit = drawable[i]!.rects.some((rect) => {
      const left = (rect.left ?? rect.x) * scale;
      const top = (rect.top ?? rect.y) * scale;
      return x >= left && x <= left + rect.width * scale && y >= top && y <= top + rect.height * scale;
    });
    if (hit) return drawable[i]!.id;
  }
  return undefined;
}

export interface PDFHighlightsRendererProps {
  pageNumber: number;
  scale: number;
  annotations: readonly Annotation[];
  selectedAnnotationId?: string;
  /** The click target, the page element. */
  annotationPopoverContainer?: HTMLElement | null;
  rootContainer?: HTMLElement | null;
  onSelect?(id: string): void;
  height?: string;
  width?: string;
  className?: string;
  style?: React.CSSProperties;
}

export function PDFHighlightsRenderer(props: PDFHighlightsRendererProps) {
  const { scale, annotations, annotationPopoverContainer, rootContainer, onSelect, height = '100%', width = '100%', className, style } = props;
  // Scrolling mounts pages; their boxes come in a moment later, in a render that yields to the frames,
  // instead of lengthening the frame the page came in.
  const [settled, setSettled] = React.useState(false);
  React.useEffect(() => React.startTransition(() => setSettled(true)), []);
  const content = React.useMemo(() => JSON.stringify(drawableHighlights(annotations)), [annotations]);
  // Rebuilt only when the page's drawable highlights change in content, not with each new list object.
  const drawable = React.useMemo(() => JSON.parse(content) as Drawable[], [content]);
  const latest = React.useRef({ drawable, scale, onSelect, rootContainer });
  latest.current = { drawable, scale, onSelect, rootContainer };

  // The page's many boxes are built again only when they or the zoom change, not with each render.
  const boxes = React.useMemo(
    () =>
      drawable.map((highlight) =>
        highlight.rects.map((rect, index) => (
          <div
            key={`${highlight.id}-${index}`}
            data-highlight-id={highlight.id}
            style={{
              position: 'absolute',
              left: (rect.left ?? rect.x) * scale,
              top: (rect.top ?? rect.y) * scale,
              width: rect.width * scale,
              height: rect.height * scale,
              // Half the colour's strength in the colour itself: an opacity would make each box a
              // group of its own to blend, and the page carries hundreds of them.
              background: `color-mix(in srgb, ${highlight.color} 50%, transparent)`,
              pointerEvents: 'none',
            }}
          />
        )),
      ),
    [drawable, scale],
  );

  React.useEffect(() => {
    if (!annotationPopoverContainer) return;
    const onClick = (click: MouseEvent) => {
      const { drawable: now, scale: k, onSelect: select, rootContainer: root } = latest.current;
      const target = click.target as Element | null;
      if (target instanceof Element && target.closest(`[${KEEPS_SELECTION_ATTRIBUTE}]`)) return;
      // A press on an item of the page (the stage takes input only while drawing) selected that item.
      if (target instanceof Element && target.closest('[data-annotation-id]')) return;
      if (target instanceof Element && !target.closest(`#${CARD_ELEMENT_ID}`)) select?.('');
      const box = (root ?? annotationPopoverContainer).getBoundingClientRect();
      const id = highlightAt(now, click.clientX - box.left, click.clientY - box.top, k || 1);
      if (id) {
        select?.(id);
        click.preventDefault();
      }
    };
    annotationPopoverContainer.addEventListener('click', onClick);
    return () => annotationPopoverContainer.removeEventListener('click', onClick);
  }, [annotationPopoverContainer]);

  return (
    <div className={className} style={{ position: 'absolute', top: 0, left: 0, width, height, overflow: 'hidden', pointerEvents: 'none', ...style }} data-testid="pdf-highlights">
      <div style={{ position: 'relative', width: '100%', height: '100%', zIndex: 1 }}>
        {settled && boxes}
      </div>
    </div>
  );
}

export interface ConnectedPDFHighlightsRendererProps {
  scale: number;
  pageNumber: number;
  pageContainer?: HTMLElement | null;
  rootContainer?: HTMLElement | null;
  zIndex?: number;
  visible?: boolean;
}

export function ConnectedPDFHighlightsRenderer({ scale, pageNumber, pageContainer, rootContainer }: ConnectedPDFHighlightsRendererProps) {
  const dispatch = useReaderDispatch();
  const onPage = useReaderSelector((state) => annotationsSelectors.getAnnotationByBookAndPage(state, pageNumber));
  // The filter alone: the reader's data changes with every page scrolled past.
  const annotationFilter = useReaderSelector((state) => readerSelectors.getReaderData(state).viewState.annotationFilter);
  const annotationFilterUsers = useReaderSelector((state) => readerSelectors.getReaderData(state).viewState.annotationFilterUsers);
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const shown = React.useMemo(
    () => (annotationFilter !== undefined && annotationFilterUsers !== undefined ? onPage.filter((a) => filterAnnoByOptions(a, annotationFilter, annotationFilterUsers)) : onPage),
    [onPage, annotationFilter, annotationFilterUsers],
  );
  const onSelect = React.useCallback((id: string) => dispatch(annotationsActions.setSelectedAnnotation(id)), [dispatch]);
  return (
    <PDFHighlightsRenderer
      pageNumber={pageNumber}
      scale={scale}
      annotations={shown}
      selectedAnnotationId={selected?.id}
      annotationPopoverContainer={pageContainer}
      rootContainer={rootContainer}
      onSelect={onSelect}
    />
  );
}
