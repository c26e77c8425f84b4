// Where a text highlight is kept: a PDF's as rectangles over the page's text layer at zoom 1, an EPUB's
// as a CFI range and the page it falls on. The web view reports several overlapping rectangles for one run
// of text, so of rectangles closer than 5 px in both directions only the first is kept.
import type { AnnotationRect } from '@lumenleaf/data';

export const DUPLICATE_RECT_PX = 5;

interface BoxLike {
  x: number;
  y: number;
  width: number;
  height: number;
  top: number;
  left: number;
  right: number;
  bottom: number;
}

export function dropDuplicateRects<T extends { x: number; y: number }>(rects: readonly T[]): T[] {
  const kept: T[] = [];
  for (const rect of rects) {
    if (!kept.some((other) => Math.abs(other.x - rect.x) < DUPLICATE_RECT_PX && Math.abs(other.y - rect.y) < DUPLICATE_RECT_PX)) kept.push(rect);
  }
  return kept;
}

/** The range's client rectangles relative to the reference's box, divided by the zoom (missing or 0 counts as 1). */
export function anchorRects(clientRects: Iterable<BoxLike>, reference: { left: number; top: number }, scale: number | undefined): AnnotationRect[] {
  const k = scale ? scale : 1;
  const rects = [...clientRects].map((rect) => ({
    x: (rect.x - reference.left) / k,
    y: (rect.y - reference.top) / k,
    top: (rect.top - reference.top) / k,
    left: (rect.left - reference.left) / k,
    right: (rect.right - reference.left) / k,
    bottom: (rect.bottom - reference.top) / k,
    width: rect.width / k,
    height: rect.height / k,
  }));
  return dropDuplicateRects(rects);
}

export interface PDFAnchor {
  pageNumber: number;
  rects: AnnotationRect[];
  reference: HTMLElement;
}

/**
 * A browser selection's PDF anchor: the text layer and page cell around where the selection began. With
 * no text layer, page or rectangle there is none.
 */
export function pdfAnchorOfSelection(range: Range, anchorNode: Node | null, scale: number | undefined): PDFAnchor | undefined {
  const start = anchorNode instanceof Element ? anchorNode : anchorNode?.parentElement;
  const reference = start?.closest<HTMLElement>('.textLayer');
  const cell = start?.closest<HTMLElement>('[data-pagenumber]');
  const pageNumber = Number(cell?.getAttribute('data-pagenumber'));
  if (!reference || !cell || !Number.isInteger(pageNumber) || pageNumber < 1) return undefined;
  const rects = anchorRects(Array.from(range.getClientRects()), reference.getBoundingClientRect(), scale);
  return rects.length ? { pageNumber, rects, reference } : undefined;
}

/** The stored rectangles on screen over a reference drawn at `scale`. */
export function screenBoxes(rects: readonly AnnotationRect[], reference: { left: number; top: number }, scale: number) {
  return rects.map((rect) => ({ left: reference.left + (rect.left ?? rect.x) * scale, top: reference.top + (rect.top ?? rect.y) * scale, width: rect.width * scale, height: rect.height * scale }));
}

/** The smallest box around them all. */
export function boundingBox(boxes: readonly { left: number; top: number; width: number; height: number }[]) {
  if (!boxes.length) return undefined;
  const left = Math.min(...boxes.map((box) => box.left));
  const top = Math.min(...boxes.map((box) => box.top));
  const right = Math.max(...boxes.map((box) => box.left + box.width));
  const bottom = Math.max(...boxes.map((box) => box.top + box.height));
  return { left, top, right, bottom, width: right - left, height: bottom - top };
}
