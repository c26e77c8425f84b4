// The gesture the Area and Lasso tools share: drag out a region on a page. A touch is tracked so a
// second finger leaves the gesture to the reader's pinch zoom, and once a pen has been used a touch is a
// resting palm and does nothing.
import * as React from 'react';
import type { AnnotationRect } from '@lumenleaf/data';
import { regionFromDrag } from './areaRules';
import { useDrawingSession } from './DrawingSessionProvider';
import { toPagePoint } from './inputRules';

export interface RegionDragArgs {
  width: number;
  height: number;
  scale: number;
  onRegion(region: AnnotationRect): void;
}

export function useRegionDrag({ width, height, scale, onRegion }: RegionDragArgs) {
  const session = useDrawingSession();
  const layer = React.useRef<HTMLDivElement>(null);
  const press = React.useRef<{ pointerId: number; start: { x: number; y: number } } | undefined>(undefined);
  const touches = React.useRef(new Set<number>());
  const [preview, setPreview] = React.useState<AnnotationRect | undefined>();
  const page = { width: width / scale, height: height / scale };
  const pointOf = (event: React.PointerEvent) => toPagePoint({ x: event.clientX, y: event.clientY }, layer.current!.getBoundingClientRect(), { width, height }, scale);

  const onPointerDown = (event: React.PointerEvent<HTMLDivElement>) => {
    if (event.pointerType === 'touch') {
      if (session.penSeen) return;
      touches.current.add(event.pointerId);
    }
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    if (event.pointerType === 'pen') session.markPenSeen();
    if (touches.current.size > 1) {
      press.current = undefined;
      setPreview(undefined);
      return;
    }
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    press.current = { pointerId: event.pointerId, start: pointOf(event) };
  };
  const onPointerMove = (event: React.PointerEvent<HTMLDivElement>) => {
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    setPreview(regionFromDrag(current.start, pointOf(event), page));
  };
  const onPointerEnd = (event: React.PointerEvent<HTMLDivElement>) => {
    touches.current.delete(event.pointerId);
    const current = press.current;
    if (!current || current.pointerId !== event.pointerId) return;
    press.current = undefined;
    setPreview(undefined);
    if (event.type === 'pointercancel') return;
    const region = regionFromDrag(current.start, pointOf(event), page);
    if (region) onRegion(region);
  };

  const surface = {
    ref: layer,
    className: 'lmf-absolute lmf-left-0 lmf-top-0 lmf-z-[180] lmf-select-none',
    style: { width, height, cursor: 'crosshair', touchAction: 'none', WebkitTouchCallout: 'none', WebkitUserSelect: 'none' } as React.CSSProperties,
    onPointerDown,
    onPointerMove,
    onPointerUp: onPointerEnd,
    onPointerCancel: onPointerEnd,
    onContextMenu: (event: React.MouseEvent) => event.preventDefault(),
    // With fewer than two fingers down the page must not bounce; two are the reader's pinch.
    onTouchMove: (event: React.TouchEvent) => event.touches.length < 2 && event.cancelable && event.preventDefault(),
  };
  return { surface, preview };
}
