// The list layout's row of tiles: no scroll bar, a slim tab at each edge while there is more that way,
// and dragging sideways with the mouse (a move under 5 px is still a click). Touch and pen scroll natively.
import { cn } from '@lumenleaf/design-system';
import { EdgeTab, prefersReducedMotion } from '@lumenleaf/tour';
import { ListIcon } from '../icons/ListIcon';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';

const CLICK_SLOP_PX = 5;
const EDGE_TOLERANCE_PX = 1;

export interface ScrollShelfProps {
  id: string;
  cloudName: string;
  /** Off while items are being arranged. */
  dragToScroll: boolean;
  children: ReactNode;
}

/** The slim tab at an edge of the row while there is more that way; kept out of the tab order. */
function ShelfTab({ side, cloudName, onClick }: { side: 'left' | 'right'; cloudName: string; onClick(): void }) {
  return (
    <EdgeTab
      edge={side}
      tabIndex={-1}
      aria-label={`Scroll ${cloudName} ${side}`}
      className={cn('lmf-absolute lmf-top-1/2 lmf-z-10 lmf--translate-y-1/2', side === 'left' ? 'lmf-left-0' : 'lmf-right-0')}
      onClick={onClick}
    >
      <ListIcon name={side === 'left' ? 'chevronLeft' : 'chevronRight'} className="lmf-h-4 lmf-w-4" />
    </EdgeTab>
  );
}

export function ScrollShelf({ id, cloudName, dragToScroll, children }: ScrollShelfProps) {
  const row = useRef<HTMLDivElement>(null);
  const [edges, setEdges] = useState({ left: false, right: false });
  const frame = useRef<number | undefined>(undefined);

  const measure = useCallback(() => {
    if (frame.current !== undefined) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = undefined;
      const element = row.current;
      if (!element) return;
      const left = element.scrollLeft > EDGE_TOLERANCE_PX;
      const right = element.scrollLeft + element.clientWidth < element.scrollWidth - EDGE_TOLERANCE_PX;
      setEdges((now) => (now.left === left && now.right === right ? now : { left, right }));
    });
  }, []);

  useEffect(() => {
    const element = row.current;
    if (!element) return;
    measure();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : undefined;
    observer?.observe(element);
    const mutations = new MutationObserver(measure);
    mutations.observe(element, { childList: true });
    window.addEventListener('resize', measure);
    return () => {
      observer?.disconnect();
      mutations.disconnect();
      window.removeEventListener('resize', measure);
      if (frame.current !== undefined) cancelAnimationFrame(frame.current);
      frame.current = undefined;
    };
  }, [measure]);

  const scrollBy = (direction: 1 | -1) => {
    const element = row.current;
    if (!element) return;
    element.scrollBy({ left: direction * element.clientWidth * 0.8, behavior: prefersReducedMotion() ? 'auto' : 'smooth' });
  };

  // Mouse drag-to-scroll; the click that ends a real drag is swallowed so it opens nothing.
  const press = useRef<{ x: number; left: number; moved: boolean } | undefined>(undefined);
  const swallowClick = useRef(false);
  const onPointerDown = (event: React.PointerEvent<HTMLDivElement>) => {
    if (!dragToScroll || event.pointerType !== 'mouse' || event.button !== 0 || !row.current) return;
    press.current = { x: event.clientX, left: row.current.scrollLeft, moved: false };
  };
  const onPointerMove = (event: React.PointerEvent<HTMLDivElement>) => {
    const start = press.current;
    if (!start || !row.current) return;
    const dx = event.clientX - start.x;
    if (!start.moved && Math.abs(dx) < CLICK_SLOP_PX) return;
    start.moved = true;
    row.current.scrollLeft = start.left - dx;
  };
  const onPointerEnd = () => {
    if (press.current?.moved) swallowClick.current = true;
    press.current = undefined;
  };

  return (
    <div className="lmf-relative">
      {edges.left && <ShelfTab side="left" cloudName={cloudName} onClick={() => scrollBy(-1)} />}
      <div
        ref={row}
        id={`${id}-inner-container`}
        className="lmf-flex lmf-gap-4 lmf-overflow-x-auto lmf-pb-1 [scrollbar-width:none] [&::-webkit-scrollbar]:lmf-hidden"
        onScroll={measure}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerEnd}
        onPointerCancel={onPointerEnd}
        onPointerLeave={onPointerEnd}
        onDragStart={(event) => event.preventDefault()}
        onClickCapture={(event) => {
          if (!swallowClick.current) return;
          swallowClick.current = false;
          event.preventDefault();
          event.stopPropagation();
        }}
      >
        {children}
      </div>
      {edges.right && <ShelfTab side="right" cloudName={cloudName} onClick={() => scrollBy(1)} />}
    </div>
  );
}
