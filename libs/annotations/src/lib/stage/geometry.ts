// Where an item's frame sits on the page and what a finished gesture makes of its rect. Rects are in
// annotation units (PDF points from the page's top-left); `s` is CSS pixels per unit.
import { MEDIA_ICON_MIN } from '@lumenleaf/data';
import { annotationContainers, type AnnotationRect, type EnhancedAnnotationType } from '../records/records';

export interface MinSize {
  minWidth: number;
  minHeight: number;
}

/** The smallest size an item of this type (and, for a clip, this variant) may take. */
export function minSizeOf(type: string, data?: { variant?: string } | null): MinSize {
  if (type === 'Media' && data?.variant === 'Icon') return MEDIA_ICON_MIN;
  const container = annotationContainers[type as EnhancedAnnotationType];
  return container ? container.config : { minWidth: 0, minHeight: 0 };
}

/** The rect grown evenly about its centre to the type's minimum, so a dot can still be picked up. */
export function grabRect(type: string, rect: AnnotationRect, data?: { variant?: string } | null): AnnotationRect {
  if (type === 'OverlayText') return rect;
  const { minWidth, minHeight } = minSizeOf(type, data);
  const growX = Math.max(0, minWidth - rect.width) / 2;
  const growY = Math.max(0, minHeight - rect.height) / 2;
  if (growX === 0 && growY === 0) return rect;
  return { x: rect.x - growX, y: rect.y - growY, width: rect.width + 2 * growX, height: rect.height + 2 * growY };
}

/** The rect times k; a size that comes out 0 becomes 1 so the item still shows. */
export function scaleRect(k: number, rect: AnnotationRect): AnnotationRect {
  return {
    x: rect.x * k,
    y: rect.y * k,
    width: rect.width * k || 1,
    height: rect.height * k || 1,
  };
}

export interface FramePlacement {
  /** The frame in CSS pixels relative to the page. */
  frame: AnnotationRect;
  padX: number;
  padY: number;
  /** The item sits in the middle of a larger frame: it moves but does not resize. */
  padded: boolean;
}

export function framePlacement(type: string, rect: AnnotationRect, data: { variant?: string } | null | undefined, s: number): FramePlacement {
  const grab = grabRect(type, rect, data);
  const padX = (rect.x - grab.x) * s;
  const padY = (rect.y - grab.y) * s;
  return { frame: scaleRect(s, grab), padX, padY, padded: padX > 0 || padY > 0 };
}

export function sameRect(a: AnnotationRect, b: AnnotationRect): boolean {
  return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;
}

/** The rect after a drag that left the frame's top-left at `position` (pixels); none when it did not move. */
export function draggedRect(rect: AnnotationRect, position: { x: number; y: number }, padX: number, padY: number, s: number): AnnotationRect | undefined {
  const next = { x: (position.x + padX) / s, y: (position.y + padY) / s, width: rect.width, height: rect.height };
  return sameRect(next, rect) ? undefined : next;
}

/** The rect after a resize that left the frame at `position` with this pixel size; none when unchanged. */
export function resizedRect(
  rect: AnnotationRect,
  position: { x: number; y: number },
  size: { width?: number; height?: number },
  s: number,
): AnnotationRect | undefined {
  const next = scaleRect(1 / s, { x: position.x, y: position.y, width: size.width || 1, height: size.height || 1 });
  return sameRect(next, rect) ? undefined : next;
}

/** Items that lie beneath notes, images and clips while not being edited. */
export function stackLevel(editable: boolean, belowContent: boolean | undefined): number {
  return !editable && belowContent ? 125 : 135;
}
