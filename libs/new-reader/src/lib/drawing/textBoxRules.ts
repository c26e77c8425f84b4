// Where a text box goes when the page is tapped or dragged, which box Tab and Shift+Tab move to, which box
// a press lands on, and when a box's text counts as empty. All in annotation units.
import { createEmptyAnnotation, type AnnotationRect, type OverlayAnnotation } from '@lumenleaf/data';

export const NEXT_BOX_GAP = 8;
export const MIN_BOX_WIDTH = 60;
/** One line. */
export const EMPTY_BOX_HEIGHT = 24;
/** A tap-placed box stops this share of the page's width short of its right edge. */
export const BOX_PAGE_MARGIN = 0.08;
export const BOX_HIT_SLOP = 4;
export const MIN_FONT_SIZE = 10;
export const MAX_FONT_SIZE = 36;
export const FONT_SIZE_STEP = 2;
export const NEW_BOX_FONT_SIZE = 16;
/** The width a tapped box gets at the least, moved left when the page leaves no room. */
const TAPPED_BOX_MIN_WIDTH = 120;

export interface Point {
  x: number;
  y: number;
}
export interface PageSize {
  width: number;
  height: number;
}

const round = (value: number) => Math.round(value * 100) / 100;

/** The box a tap (no end, or a short drag) or a drag across the page makes. */
export function placeBox(start: Point, end: Point | null | undefined, page: PageSize): AnnotationRect {
  let x: number;
  let width: number;
  if (end && Math.abs(end.x - start.x) >= MIN_BOX_WIDTH / 2) {
    x = Math.min(start.x, end.x);
    width = Math.max(MIN_BOX_WIDTH, Math.abs(end.x - start.x));
  } else {
    x = start.x;
    width = Math.max(TAPPED_BOX_MIN_WIDTH, page.width - BOX_PAGE_MARGIN * page.width - start.x);
  }
  if (x + width > page.width) x = Math.max(0, page.width - width);
  width = Math.min(width, page.width - x);
  const y = Math.max(0, Math.min(page.height - EMPTY_BOX_HEIGHT, start.y - EMPTY_BOX_HEIGHT / 2));
  return { x: round(x), y: round(y), width: round(width), height: EMPTY_BOX_HEIGHT };
}

/** The box Tab starts under this one. */
export function boxBelow(box: AnnotationRect, pageHeight: number): AnnotationRect {
  return {
    x: box.x,
    y: Math.min(pageHeight - EMPTY_BOX_HEIGHT, box.y + box.height + NEXT_BOX_GAP),
    width: box.width,
    height: EMPTY_BOX_HEIGHT,
  };
}

/** A box in the middle of the part of the page in view, for Enter on the page. */
export function boxInView(top: number, bottom: number, page: PageSize): AnnotationRect {
  const width = Math.min(0.6 * page.width, page.width);
  const middle = (Math.max(0, top) + Math.min(page.height, bottom)) / 2;
  return { x: round((page.width - width) / 2), y: round(Math.max(0, middle - EMPTY_BOX_HEIGHT / 2)), width: round(width), height: EMPTY_BOX_HEIGHT };
}

interface Boxed {
  id: string;
  data: { rect: AnnotationRect };
}

/** The box before this one, reading down the page and then across; nothing for the first. */
export function previousInReadingOrder<T extends Boxed>(boxes: readonly T[], currentId: string): T | undefined {
  const ordered = [...boxes].sort((a, b) => a.data.rect.y - b.data.rect.y || a.data.rect.x - b.data.rect.x);
  const at = ordered.findIndex((box) => box.id === currentId);
  return at > 0 ? ordered[at - 1] : undefined;
}

/** The topmost box (the last in the list) whose rect, grown by the slop, holds the point. */
export function boxAt<T extends Boxed>(boxes: readonly T[], point: Point, slop = BOX_HIT_SLOP): T | undefined {
  for (let i = boxes.length - 1; i >= 0; i--) {
    const { x, y, width, height } = boxes[i]!.data.rect;
    if (point.x >= x - slop && point.x <= x + width + slop && point.y >= y - slop && point.y <= y + height + slop) return boxes[i];
  }
  return undefined;
}

/** Older boxes never typed into still read "Enter Text"; that placeholder is never saved again. */
const OLD_PLACEHOLDER = 'Enter Text';

export function isEmptyText(html: string | null | undefined): boolean {
  const text = (html ?? '')
    .replace(/<br\s*\/?>/gi, ' ')
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/g, ' ')
    .replace(/\u200b/g, '')
    .trim();
  return text === '' || text === OLD_PLACEHOLDER;
}

export function clampFontSize(size: number): number {
  return Math.min(MAX_FONT_SIZE, Math.max(MIN_FONT_SIZE, size));
}

export interface NewTextBoxArgs {
  author: string;
  book: string;
  pageNumber: number;
  rect: AnnotationRect;
  colour: string;
  fontSize?: number;
}

/** A box with no text yet: it is saved only once something is typed into it. */
export function newTextBox({ author, book, pageNumber, rect, colour, fontSize = NEW_BOX_FONT_SIZE }: NewTextBoxArgs): OverlayAnnotation {
  const box = createEmptyAnnotation({ type: 'OverlayText', author, book, color: '#000000', pageNumber, rect });
  return { ...box, data: { ...box.data, fill: colour, fontSize, overflowWrap: 'break-word', text: '' } };
}
