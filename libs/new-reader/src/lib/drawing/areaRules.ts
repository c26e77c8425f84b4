// The region a drag on a page marks out and which items a lasso region takes, in annotation units. How
// an area highlight is painted is the palette's `areaPaint`, which restyling shares.
import type { AnnotationRect } from '@lumenleaf/data';
import type { PageSize, Point } from './textBoxRules';

/** A drag smaller than this either way is a tap, not a region. */
export const MIN_AREA_SIZE = 6;
/** The outline is centred on the edge, so about half of it shows. */
export const OUTLINE_WIDTH = 4;

const round = (value: number) => Math.round(value * 100) / 100;
const clamp = (value: number, max: number) => Math.min(max, Math.max(0, value));

export function regionFromDrag(start: Point, end: Point, page: PageSize): AnnotationRect | undefined {
  const [x0, x1] = [clamp(start.x, page.width), clamp(end.x, page.width)].sort((a, b) => a - b) as [number, number];
  const [y0, y1] = [clamp(start.y, page.height), clamp(end.y, page.height)].sort((a, b) => a - b) as [number, number];
  if (x1 - x0 < MIN_AREA_SIZE || y1 - y0 < MIN_AREA_SIZE) return undefined;
  return { x: round(x0), y: round(y0), width: round(x1 - x0), height: round(y1 - y0) };
}

/** The items whose own rect (not the larger grab frame of a dot) overlaps the region. */
export function itemsInBox<T extends { data?: { rect?: AnnotationRect | null } | null }>(items: readonly T[], region: AnnotationRect): T[] {
  return items.filter((item) => {
    const rect = item.data?.rect;
    if (!rect) return false;
    return rect.x < region.x + region.width && rect.x + rect.width > region.x && rect.y < region.y + region.height && rect.y + rect.height > region.y;
  });
}

/** Oldest first, compared as text, since a group takes the first drawing's colour and width. */
export function oldestFirst<T extends { clientCreated?: string; created?: string }>(items: readonly T[]): T[] {
  const when = (item: T) => item.clientCreated || item.created || '';
  return [...items].sort((a, b) => (when(a) < when(b) ? -1 : when(a) > when(b) ? 1 : 0));
}
