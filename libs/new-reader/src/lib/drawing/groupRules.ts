// Rules for items selected together: the box round them and moving them by an offset.
import type { Annotation, AnnotationRect } from '@lumenleaf/data';
import { round2 } from './strokeGeometry';

/** The smallest rectangle round the given ones; nothing for none. */
export function unionRect(rects: readonly AnnotationRect[]): AnnotationRect | undefined {
  if (rects.length === 0) return undefined;
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const rect of rects) {
    left = Math.min(left, rect.x);
    top = Math.min(top, rect.y);
    right = Math.max(right, rect.x + rect.width);
    bottom = Math.max(bottom, rect.y + rect.height);
  }
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/** The item moved by dx, dy; a drawing's points are relative to its `rect`, so only the `rect` moves. */
export function moveBy<T extends Annotation>(item: T, dx: number, dy: number): T {
  const rect = (item.data as { rect?: AnnotationRect } | undefined)?.rect;
  if (!rect || (dx === 0 && dy === 0)) return item;
  return {
    ...item,
    clientUpdated: new Date().toISOString(),
    data: { ...item.data, rect: { ...rect, x: round2(rect.x + dx), y: round2(rect.y + dy) } },
  };
}
