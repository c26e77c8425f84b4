// The Pen's and the Eraser's input surface over one page: it draws the stroke in progress on a live
// canvas and hands finished strokes and eraser movements to the drawing session. Mouse, pen and finger
// all work without a setting: one finger draws and two scroll, and once a pen has been used fingers only
// scroll, so a resting palm never draws.
import * as React from 'react';
import { traceStroke } from '@lumenleaf/annotations';
import type { AnnotationRect, PathPoint } from '@lumenleaf/data';
import { backingScale, classifyTouchStart, eraserReachPx, flingSpeed, isEraserButton, LINGER_MS, PINCH_THRESHOLD, pinchRatio, toPagePoint, type PenMode } from './inputRules';
import { useDrawingSession } from './DrawingSessionProvider';
import { inkChangedBy } from './strokeGeometry';

export const PEN_LAYER_ATTRIBUTE = 'data-pen-layer';
const FLING_SAMPLE_MS = 100;
const FLING_STOP = 0.02;

export interface PenLayerProps {
  pageNumber: number;
  /** The page's rendered size in CSS pixels. */
  width: number;
  height: number;
  /** CSS pixels per annotation unit. */
  scale: number;
  /** The element that scrolls the pages; found from the layer when not given. */
  scrollElement?: HTMLElement | null;
}

interface Linger {
  points: PathPoint[];
  colour: string;
  width: number;
  until: number;
}

interface Gesture {
  mode: PenMode;
  pointerId?: number;
  pointerType?: string;
  points: PathPoint[];
  startedAt: number;
  box?: DOMRect;
  lingering: Linger[];
  penDown: boolean;
  penUpAt: number;
  touches: Map<number, { x: number; y: number }>;
  scroll?: { centroid: { x: number; y: number }; spread?: number; pinching: boolean; samples: { t: number; dx: number; dy: number }[] };
  fling?: number;
}

function scrollerOf(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement; node; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === 'auto' || overflowY === 'scroll') return node;
  }
  return null;
}

function centroidOf(touches: Map<number, { x: number; y: number }>) {
  let x = 0;
  let y = 0;
  for (const touch of touches.values()) {
    x += touch.x;
    y += touch.y;
  }
  return { x: x / touches.size, y: y / touches.size };
}

function spreadOf(touches: Map<number, { x: number; y: number }>): number | undefined {
  if (touches.size < 2) return undefined;
  const [a, b] = [...touches.values()];
  return Math.hypot(a!.x - b!.x, a!.y - b!.y);
}

/** The cursor of the Eraser: a circle of its reach, centred on the pointer. */
function eraserCursor(width: number): string {
  const size = Math.round(2 * eraserReachPx(width) + 4);
  const r = size / 2 - 1;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}"><circle cx="${size / 2}" cy="${size / 2}" r="${r}" fill="rgba(255,255,255,0.6)" stroke="#334155" stroke-width="1.5"/></svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}") ${size / 2} ${size / 2}, crosshair`;
}

export function PenLayer({ pageNumber, width, height, scale, scrollElement }: PenLayerProps) {
  const session = useDrawingSession();
  const sessionRef = React.useRef(session);
  sessionRef.current = session;
  const layer = React.useRef<HTMLDivElement>(null);
  const canvas = React.useRef<HTMLCanvasElement>(null);
  const gesture = React.useRef<Gesture>({ mode: 'idle', points: [], startedAt: 0, lingering: [], penDown: false, penUpAt: -Infinity, touches: new Map() });
  const frame = React.useRef<number | undefined>(undefined);
  const backing = backingScale(typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1, width, height);
  const geometry = React.useRef({ width, height, scale, backing });
  geometry.current = { width, height, scale, backing };

  // The stroke in progress is painted in its pointer event, only where it changed, so that the frame
  // that follows shows it; fading strokes and size changes are painted whole in a frame.
  /** Paints the stroke in progress and the fading ones: all of the canvas, or only `region` (page units). */
  const paint = React.useCallback((region?: AnnotationRect) => {
    const context = canvas.current?.getContext('2d');
    if (!context) return;
    const { scale: s, backing: b } = geometry.current;
    const g = gesture.current;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    if (region) {
      // Whole canvas pixels, one more on each side for the edge's smoothing.
      const left = Math.floor(region.x * b * s) - 1;
      const top = Math.floor(region.y * b * s) - 1;
      const right = Math.ceil((region.x + region.width) * b * s) + 1;
      const bottom = Math.ceil((region.y + region.height) * b * s) + 1;
      context.beginPath();
      context.rect(left, top, right - left, bottom - top);
      context.clip();
      context.clearRect(left, top, right - left, bottom - top);
    } else {
      context.clearRect(0, 0, context.canvas.width, context.canvas.height);
    }
    context.setTransform(b * s, 0, 0, b * s, 0, 0);
    context.lineCap = 'round';
    context.lineJoin = 'round';
    const strokeOf = (points: PathPoint[], colour: string, lineWidth: number) => {
      if (points.length === 0) return;
      context.beginPath();
      context.strokeStyle = colour;
      context.lineWidth = lineWidth;
      traceStroke(context, points.length === 1 ? [points[0]!, { x: points[0]!.x + 0.01, y: points[0]!.y }] : points, 1);
      context.stroke();
    };
    for (const linger of g.lingering) strokeOf(linger.points, linger.colour, linger.width);
    if (g.mode === 'draw') strokeOf(g.points, sessionRef.current.colour, sessionRef.current.width);
    context.restore();
  }, []);
  const paintFrame = React.useCallback(() => {
    frame.current = undefined;
    const g = gesture.current;
    const now = performance.now();
    g.lingering = g.lingering.filter((linger) => linger.until > now);
    paint();
    if (g.lingering.length > 0) frame.current = requestAnimationFrame(paintFrame);
  }, [paint]);
  const repaint = React.useCallback(() => {
    if (frame.current === undefined) frame.current = requestAnimationFrame(paintFrame);
  }, [paintFrame]);
  const paintAdded = (added: number) => paint(inkChangedBy(gesture.current.points, added, sessionRef.current.width));
  React.useEffect(() => () => {
    if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    if (gesture.current.fling !== undefined) cancelAnimationFrame(gesture.current.fling);
  }, []);
  // React listens to touch moves passively; the page must not bounce under the pen.
  React.useEffect(() => {
    const element = layer.current;
    if (!element) return;
    const hold = (event: TouchEvent) => event.cancelable && event.preventDefault();
    element.addEventListener('touchmove', hold, { passive: false });
    return () => element.removeEventListener('touchmove', hold);
  }, []);
  // The canvas is cleared by a size change: paint what lingers again.
  React.useEffect(repaint, [width, height, backing, repaint]);

  const pointOf = (clientX: number, clientY: number): PathPoint => {
    const g = gesture.current;
    const box = g.box ?? layer.current!.getBoundingClientRect();
    const { width: w, height: h, scale: s } = geometry.current;
    return toPagePoint({ x: clientX, y: clientY }, box, { width: w, height: h }, s);
  };
  const tolerance = () => eraserReachPx(sessionRef.current.width) / geometry.current.scale;
  const scroller = () => scrollElement ?? scrollerOf(layer.current);

  const stopFling = () => {
    const g = gesture.current;
    if (g.fling !== undefined) cancelAnimationFrame(g.fling);
    g.fling = undefined;
  };

  const startScroll = () => {
    const g = gesture.current;
    stopFling();
    g.mode = 'pan';
    g.scroll = { centroid: centroidOf(g.touches), spread: spreadOf(g.touches), pinching: false, samples: [] };
  };

  const endScroll = (fling: boolean) => {
    const g = gesture.current;
    const scroll = g.scroll;
    g.scroll = undefined;
    g.mode = 'idle';
    const element = scroller();
    const speed = scroll && !scroll.pinching && fling ? flingSpeed(scroll.samples) : undefined;
    if (!speed || !element) return;
    let { vx, vy } = speed;
    let last = performance.now();
    const step = (now: number) => {
      const elapsed = Math.max(0, now - last);
      last = now;
      element.scrollBy(vx * elapsed, vy * elapsed);
      const decay = Math.pow(0.95, elapsed / 16);
      vx *= decay;
      vy *= decay;
      g.fling = Math.abs(vx) + Math.abs(vy) > FLING_STOP ? requestAnimationFrame(step) : undefined;
    };
    g.fling = requestAnimationFrame(step);
  };

  const begin = (event: React.PointerEvent, erase: boolean) => {
    const g = gesture.current;
    g.box = layer.current!.getBoundingClientRect();
    g.pointerId = event.pointerId;
    g.pointerType = event.pointerType;
    try {
      layer.current!.setPointerCapture(event.pointerId);
    } catch {
      // A synthetic pointer cannot be captured; the layer still hears it while it stays over the page.
    }
    const point = pointOf(event.clientX, event.clientY);
    if (erase) {
      g.mode = 'erase';
      sessionRef.current.beginErase();
      sessionRef.current.eraseAt(pageNumber, point, tolerance());
    } else {
      g.mode = 'draw';
      g.points = [point];
      g.startedAt = Date.now();
      paintAdded(1);
    }
  };

  const finish = (keep: boolean) => {
    const g = gesture.current;
    if (g.mode === 'erase') sessionRef.current.endErase();
    if (g.mode === 'draw' && keep && g.points.length > 0) {
      const { colour, width: penWidth } = sessionRef.current;
      g.lingering.push({ points: g.points, colour, width: penWidth, until: performance.now() + LINGER_MS });
      sessionRef.current.commitStroke(pageNumber, g.points, g.startedAt);
    }
    g.mode = 'idle';
    g.points = [];
    g.pointerId = undefined;
    g.pointerType = undefined;
    g.box = undefined;
    repaint();
  };

  const onPointerDown = (event: React.PointerEvent) => {
    const g = gesture.current;
    const { tool } = sessionRef.current;
    if (event.pointerType === 'touch') {
      const decision = classifyTouchStart({
        penDown: g.penDown,
        sincePenUp: performance.now() - g.penUpAt,
        penSeen: sessionRef.current.penSeen,
        mode: g.mode,
        fingerStroke: g.pointerType === 'touch',
        touchesDown: g.touches.size,
      });
      if (decision === 'ignore') return;
      g.touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (decision === 'draw') {
        begin(event, tool === 'Eraser');
        return;
      }
      if (decision === 'cancel-and-pan') finish(g.mode === 'erase');
      if (g.mode === 'pan' && g.scroll) g.scroll = { ...g.scroll, centroid: centroidOf(g.touches), spread: spreadOf(g.touches) };
      else startScroll();
      return;
    }
    if (event.pointerType === 'pen') {
      sessionRef.current.markPenSeen();
      // A pen landing while a palm scrolls takes over: no fling.
      if (g.mode === 'pan') {
        g.touches.clear();
        endScroll(false);
      }
    }
    if (g.mode !== 'idle') return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    if (event.pointerType === 'pen') g.penDown = true;
    const erase = tool === 'Eraser' || (event.pointerType === 'pen' && isEraserButton(event.button, event.buttons));
    begin(event, erase);
  };

  const onPointerMove = (event: React.PointerEvent) => {
    const g = gesture.current;
    if (event.pointerType === 'touch' && g.touches.has(event.pointerId)) {
      g.touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
      const scroll = g.scroll;
      if (g.mode === 'pan' && scroll) {
        if (!scroll.pinching && Math.abs(pinchRatio(scroll.spread, spreadOf(g.touches)) - 1) > PINCH_THRESHOLD) scroll.pinching = true;
        if (scroll.pinching) return;
        const centroid = centroidOf(g.touches);
        const dx = scroll.centroid.x - centroid.x;
        const dy = scroll.centroid.y - centroid.y;
        scroll.centroid = centroid;
        scroller()?.scrollBy(dx, dy);
        const t = performance.now();
        scroll.samples = [...scroll.samples.filter((sample) => t - sample.t <= FLING_SAMPLE_MS), { t, dx, dy }];
        return;
      }
    }
    if (event.pointerId !== g.pointerId) return;
    const native = event.nativeEvent;
    const grouped = typeof native.getCoalescedEvents === 'function' ? native.getCoalescedEvents() : [];
    const positions = grouped.length > 0 ? grouped : [native];
    if (g.mode === 'draw') {
      for (const each of positions) g.points.push(pointOf(each.clientX, each.clientY));
      paintAdded(positions.length);
    } else if (g.mode === 'erase') {
      for (const each of positions) sessionRef.current.eraseAt(pageNumber, pointOf(each.clientX, each.clientY), tolerance());
    }
  };

  const onPointerEnd = (event: React.PointerEvent) => {
    const g = gesture.current;
    const cancelled = event.type === 'pointercancel';
    if (event.pointerType === 'pen') {
      g.penDown = false;
      g.penUpAt = performance.now();
    }
    if (event.pointerType === 'touch' && g.touches.delete(event.pointerId) && g.mode === 'pan') {
      if (g.touches.size > 0 && g.scroll) g.scroll = { ...g.scroll, centroid: centroidOf(g.touches), spread: spreadOf(g.touches) };
      else endScroll(true);
      return;
    }
    if (event.pointerId !== g.pointerId) return;
    // A finger stroke the browser took over is dropped; every other stroke is kept.
    finish(!(cancelled && event.pointerType === 'touch'));
  };

  const cursor = session.tool === 'Eraser' ? eraserCursor(session.width) : 'crosshair';
  return (
    <div
      ref={layer}
      {...{ [PEN_LAYER_ATTRIBUTE]: pageNumber }}
      className="lmf-absolute lmf-left-0 lmf-top-0 lmf-z-[180] lmf-select-none"
      style={{ width, height, touchAction: 'none', cursor, WebkitTouchCallout: 'none', WebkitUserSelect: 'none' }}
      data-testid="pen-layer"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onContextMenu={(event) => event.preventDefault()}
    >
      {/* A compositing layer of its own: the ink drawn repaints the canvas alone, never the items under it. */}
      <canvas ref={canvas} width={Math.round(width * backing)} height={Math.round(height * backing)} style={{ width, height, display: 'block', willChange: 'transform' }} />
    </div>
  );
}
