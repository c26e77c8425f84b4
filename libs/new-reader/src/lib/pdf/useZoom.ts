// Zoom input on the page strip: Ctrl with the wheel, Ctrl or Cmd with "=" or "-", and pinching. Each
// changes the zoom shown at once; the reader commits it 300 ms after the last change. The browser's own
// page zoom is blocked.
import * as React from 'react';
import { maxScale, minScale, scaleStep } from '@lumenleaf/data';
import { pinchZoom, wheelZoom, type Point } from './navigationMath';

export interface ZoomInput {
  temporaryScale: number;
  setTemporaryScale(update: (previous: number) => number): void;
  setElementOrigin(origin: Point): void;
  setScreenOrigin(origin: Point): void;
  scrollBox: React.RefObject<HTMLDivElement | null>;
  gridBox: React.RefObject<HTMLDivElement | null>;
}

const round4 = (value: number) => {
  const rounded = Math.round(value * 10_000) / 10_000;
  return Number.isFinite(rounded) ? rounded : 0;
};

/** An editable element: keys typed there are text, not reader commands. */
export function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

/** Returns the previous scroll position: the box's scroll less the grid box's offset, updated on every scroll. */
export function useZoom({ temporaryScale, setTemporaryScale, setElementOrigin, setScreenOrigin, scrollBox, gridBox }: ZoomInput): React.RefObject<Point> {
  const previousScroll = React.useRef<Point>({ x: 0, y: 0 });
  const scaleShown = React.useRef(temporaryScale);
  scaleShown.current = temporaryScale;

  React.useEffect(() => {
    const box = scrollBox.current;
    if (!box) return;
    const listeners = new AbortController();
    const { signal } = listeners;

    /** A window point as grid coordinates: the box's scroll plus the point's place in the box, less the grid's offset. */
    const elementPoint = (clientX: number, clientY: number): Point => {
      const rect = box.getBoundingClientRect();
      const grid = gridBox.current;
      return {
        x: box.scrollLeft + clientX - rect.left - (grid?.offsetLeft ?? 0),
        y: box.scrollTop + clientY - rect.top - (grid?.offsetTop ?? 0),
      };
    };
    const setOrigins = (clientX: number, clientY: number) => {
      setScreenOrigin({ x: clientX, y: clientY });
      setElementOrigin(elementPoint(clientX, clientY));
    };

    box.addEventListener(
      'scroll',
      () => {
        const grid = gridBox.current;
        previousScroll.current = { x: round4(box.scrollLeft - (grid?.offsetLeft ?? 0)), y: round4(box.scrollTop - (grid?.offsetTop ?? 0)) };
      },
      { signal, passive: true },
    );

    for (const gesture of ['gesturestart', 'gesturechange', 'gestureend']) {
      document.addEventListener(gesture, (event) => event.preventDefault(), { signal, passive: false });
    }
    window.addEventListener(
      'wheel',
      (event) => {
        if (!event.ctrlKey) return;
        event.preventDefault();
        setOrigins(event.clientX, event.clientY);
        setTemporaryScale((scale) => wheelZoom(scale, event.deltaY));
      },
      { signal, passive: false },
    );
    window.addEventListener(
      'keydown',
      (event) => {
        if (!(event.ctrlKey || event.metaKey)) return;
        const zoomIn = event.key === '=' || event.key === '+';
        if (!zoomIn && event.key !== '-') return;
        event.preventDefault();
        setOrigins(window.innerWidth / 2, window.innerHeight / 2);
        setTemporaryScale((scale) => (zoomIn ? Math.min(maxScale, scale + scaleStep) : Math.max(minScale, scale - scaleStep)));
      },
      { signal },
    );

    let pinch: { distance: number; scale: number } | undefined;
    const distance = (touches: TouchList) => Math.hypot(touches[0]!.clientX - touches[1]!.clientX, touches[0]!.clientY - touches[1]!.clientY);
    box.addEventListener(
      'touchstart',
      (event) => {
        if (event.touches.length < 2) return;
        pinch = { distance: distance(event.touches), scale: scaleShown.current };
      },
      { signal, passive: true },
    );
    box.addEventListener(
      'touchmove',
      (event) => {
        if (event.touches.length < 2) return;
        event.preventDefault();
        if (!pinch || event.touches.length !== 2 || !pinch.distance) return;
        const [a, b] = [event.touches[0]!, event.touches[1]!];
        setOrigins((a.clientX + b.clientX) / 2, (a.clientY + b.clientY) / 2);
        const next = pinchZoom(pinch.scale, pinch.distance, distance(event.touches));
        setTemporaryScale(() => next);
      },
      { signal, passive: false },
    );
    box.addEventListener(
      'touchend',
      () => {
        pinch = undefined;
      },
      { signal, passive: true },
    );
    return () => listeners.abort();
  }, [scrollBox, gridBox, setTemporaryScale, setElementOrigin, setScreenOrigin]);

  return previousScroll;
}
