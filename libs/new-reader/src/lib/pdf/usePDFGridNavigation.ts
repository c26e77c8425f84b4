// Ties the strip's scroll to the reader's place. While a book opens, the place decides the scroll: every
// layout change jumps back to it ("anchoring"), because sizes and margins keep changing as pages are
// measured. Once the reader takes over (a wheel turn, a touch, a key, a scroll of their own, a zoom or a
// request), the scroll decides the place. It also carries out the store's navigation requests, moves a
// horizontal strip along with the vertical wheel, and keeps the place when the zoom, the flow or the
// gutter changes.
import * as React from 'react';
import type { DocumentControlActions } from '@lumenleaf/data';
import type { GridLayout } from './gridLayout';
import { scrollShare, scrollToSlot, slotToScroll, zoomedScroll, type Point } from './navigationMath';
import type { SlotMap } from './slotMap';
import { wheelAlongStrip } from './stripInput';
import type { PDFLinkService } from './engine';
import { isEditable } from './useZoom';

export const MAX_JUMP_RETRIES = 10;

const navigationKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', ' ']);
const zoomKeys = new Set(['=', '+', '-', '0']);

export interface GridNavigationInput {
  layout: GridLayout;
  slotMap: SlotMap;
  scrollBox: React.RefObject<HTMLDivElement | null>;
  currentSlot: number;
  /** The scroll shows another slot. */
  onSlot(slot: number): void;
  request: DocumentControlActions | null;
  linkService?: PDFLinkService;
  documentOpen: boolean;
  previousScroll: React.RefObject<Point>;
  screenOrigin: Point;
  elementOrigin: Point;
  continuous: boolean;
  gutterSize: number;
}

const alongScroll = (box: HTMLElement, layout: GridLayout) => (layout.flow === 'Horizontal' ? box.scrollLeft : box.scrollTop);

function scrollAlong(box: HTMLElement, layout: GridLayout, position: number) {
  if (layout.flow === 'Horizontal') box.scrollLeft = Math.ceil(position);
  else box.scrollTop = Math.ceil(position);
}

export function usePDFGridNavigation(input: GridNavigationInput): { anchored: React.RefObject<boolean> } {
  const { layout, scrollBox, currentSlot, request, documentOpen, screenOrigin, elementOrigin } = input;
  const anchored = React.useRef(true);
  const ownScroll = React.useRef<number | undefined>(undefined);
  const frame = React.useRef<number | undefined>(undefined);
  const [jumps, setJumps] = React.useState(0);
  const share = React.useRef<Point>({ x: 0, y: 0 });

  // Listeners read the latest of everything.
  const latest = React.useRef(input);
  latest.current = input;
  // The slot the reader is on as of the last report, ahead of the render that shows it: a request that
  // arrives between a scroll and that render (the store's updates render before others) starts from here.
  const place = React.useRef(currentSlot);
  React.useLayoutEffect(() => {
    place.current = currentSlot;
  }, [currentSlot]);
  const report = React.useCallback((slot: number) => {
    place.current = slot;
    latest.current.onSlot(slot);
  }, []);

  const release = React.useCallback(() => {
    if (!anchored.current) return;
    anchored.current = false;
    if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    frame.current = undefined;
    scrollBox.current?.style.removeProperty('overflow-anchor');
  }, [scrollBox]);

  // Opening: jump to the place whenever anything that moves it changes.
  const outerWidth = layout.outerWidth;
  const outerHeight = layout.outerHeight;
  React.useLayoutEffect(() => {
    const box = scrollBox.current;
    if (!box || !anchored.current) return;
    if (!(layout.stripLength > 0 && layout.crossSize > 0 && outerWidth > 0 && outerHeight > 0)) return;
    if (!Number.isFinite(currentSlot)) return;
    box.style.setProperty('overflow-anchor', 'none');
    if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    let retries = 0;
    const jump = () => {
      frame.current = undefined;
      if (!anchored.current) return;
      const { layout: now, currentSlot: slot } = latest.current;
      const target = Math.max(0, Math.ceil(slotToScroll(now, slot)));
      scrollAlong(box, now, target);
      ownScroll.current = alongScroll(box, now);
      if (Math.abs(ownScroll.current - target) > 1 && retries < MAX_JUMP_RETRIES) {
        retries++;
        frame.current = requestAnimationFrame(jump);
      }
    };
    jump();
  }, [scrollBox, layout, currentSlot, outerWidth, outerHeight, jumps]);

  React.useEffect(
    () => () => {
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
    },
    [],
  );

  // The reader takes over.
  React.useEffect(() => {
    const box = scrollBox.current;
    if (!box) return;
    const listeners = new AbortController();
    const { signal } = listeners;
    for (const type of ['wheel', 'touchstart', 'pointerdown']) box.addEventListener(type, release, { signal, passive: true });
    // A vertical wheel moves a horizontal strip along; the scroll that follows reports the new place.
    box.addEventListener(
      'wheel',
      (event) => {
        const down = event.deltaY > 0;
        const move = wheelAlongStrip({
          flow: latest.current.layout.flow,
          deltaX: event.deltaX,
          deltaY: event.deltaY,
          deltaMode: event.deltaMode,
          ctrlKey: event.ctrlKey,
          canScrollAcross: down ? box.scrollTop + box.clientHeight < box.scrollHeight - 1 : box.scrollTop > 0,
          viewLength: box.clientWidth,
        });
        if (move === undefined) return;
        event.preventDefault();
        box.scrollBy({ left: move, behavior: 'instant' });
      },
      { signal, passive: false },
    );
    window.addEventListener(
      'keydown',
      (event) => {
        if (isEditable(event.target)) return;
        if ((event.ctrlKey || event.metaKey) && zoomKeys.has(event.key)) return release();
        const target = event.target;
        const onPage = !target || target === document.body || (target instanceof Node && box.contains(target));
        if (onPage && navigationKeys.has(event.key)) release();
      },
      { signal },
    );
    box.addEventListener(
      'scroll',
      () => {
        const { layout: now } = latest.current;
        const position = alongScroll(box, now);
        if (anchored.current && ownScroll.current !== undefined && Math.abs(position - ownScroll.current) > 2) {
          const end = now.flow === 'Horizontal' ? box.scrollWidth - box.clientWidth : box.scrollHeight - box.clientHeight;
          const cutShort = position < ownScroll.current && Math.abs(position - end) <= 1;
          if (!cutShort) release();
        }
        const shown = scrollToSlot(now, position);
        if (!anchored.current && shown !== place.current) report(Math.min(shown, latest.current.slotMap.numSlots));
        share.current = scrollShare(now, { x: box.scrollLeft, y: box.scrollTop });
      },
      { signal, passive: true },
    );
    return () => listeners.abort();
  }, [scrollBox, release, report]);

  // A new zoom origin (any zoom) releases.
  const mountedOrigins = React.useRef({ screenOrigin, elementOrigin });
  React.useEffect(() => {
    if (screenOrigin !== mountedOrigins.current.screenOrigin || elementOrigin !== mountedOrigins.current.elementOrigin) release();
  }, [screenOrigin, elementOrigin, release]);

  // Navigation requests, each request object once, once the document is open.
  const handled = React.useRef<DocumentControlActions | null>(null);
  React.useEffect(() => {
    if (!request || request === handled.current || !documentOpen) return;
    handled.current = request;
    const box = scrollBox.current;
    const { layout: now, slotMap: slots, linkService } = latest.current;
    const slot = place.current;
    const page = request.type === 'changeLocation' ? Number(request.payload.location) : NaN;
    const isPage = Number.isInteger(page) && page >= 1;
    if (anchored.current && request.type === 'changeLocation' && isPage) {
      report(slots.slotOfPage(Math.min(page, slots.numSlots)));
      setJumps((count) => count + 1);
      return;
    }
    release();
    if (!box) return;
    const clamp = (target: number) => Math.min(Math.max(target, 1), slots.numSlots);
    // The place moves to the target at once, so a second request made before the scroll has been
    // seen goes on from there rather than from the place before.
    const goTo = (target: number) => {
      scrollAlong(box, now, slotToScroll(now, target));
      if (target !== slot) report(target);
    };
    switch (request.type) {
      case 'changeLocation':
        if (isPage) goTo(clamp(slots.slotOfPage(page)));
        break;
      case 'gotoToc':
        // The link service resolves the destination and answers with a request for its page.
        if (request.payload.dest) void linkService?.goToDestination(request.payload.dest as string | unknown[]);
        break;
      case 'next':
      case 'prev':
        goTo(clamp(slot + (request.type === 'next' ? 1 : -1)));
        break;
    }
  }, [request, documentOpen, scrollBox, release, report]);

  // Keeping the place when the view scale, the flow, the gutter or the page mode changes.
  const previous = React.useRef({ v: 1, stripWidth: 0, stripHeight: 0, flow: layout.flow, gutterSize: input.gutterSize, continuous: input.continuous });
  React.useLayoutEffect(() => {
    const box = scrollBox.current;
    const before = previous.current;
    const { previousScroll, gutterSize, continuous } = latest.current;
    previous.current = { v: layout.v, stripWidth: layout.stripWidth, stripHeight: layout.stripHeight, flow: layout.flow, gutterSize, continuous };
    if (!box || anchored.current) return;
    const horizontal = layout.flow === 'Horizontal';
    if (layout.flow !== before.flow) {
      const { x, y } = share.current;
      box.scrollTo(layout.stripWidth * y + layout.margins.left, layout.stripHeight * x + layout.margins.top);
      return;
    }
    if (gutterSize !== before.gutterSize) {
      const { x, y } = share.current;
      box.scrollTo(layout.stripWidth * x + layout.margins.left, layout.stripHeight * y + layout.margins.top);
      return;
    }
    if (continuous !== before.continuous) {
      scrollAlong(box, layout, slotToScroll(layout, latest.current.currentSlot));
      return;
    }
    const beforeAlong = horizontal ? before.stripWidth : before.stripHeight;
    if (layout.v !== before.v && beforeAlong > 0) {
      const ratio = (horizontal ? layout.stripWidth : layout.stripHeight) / beforeAlong;
      const rect = box.getBoundingClientRect();
      const origin = { x: latest.current.screenOrigin.x - rect.left, y: latest.current.screenOrigin.y - rect.top };
      const next = zoomedScroll(previousScroll.current ?? { x: 0, y: 0 }, ratio, layout, origin);
      box.scrollTo(next.x, next.y);
    }
  }, [layout, scrollBox]);

  return { anchored };
}
