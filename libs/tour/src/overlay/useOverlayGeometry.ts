// What the overlay measures: the window's size, the target's box followed frame by frame (a new value
// only when its whole-pixel box changes, so a still page renders nothing), and the card's own size.
import { useEffect, useLayoutEffect, useState } from 'react';
import { CUT_OUT_MARGIN, type Box, type Size } from '../placement';

const NO_WINDOW: Size = { width: 1200, height: 800 };

function windowSize(): Size {
  return typeof window === 'undefined' ? NO_WINDOW : { width: window.innerWidth, height: window.innerHeight };
}

export function useViewport(): Size {
  const [size, setSize] = useState(windowSize);
  useEffect(() => {
    const resized = () => setSize((now) => {
      const next = windowSize();
      return next.width === now.width && next.height === now.height ? now : next;
    });
    window.addEventListener('resize', resized);
    return () => window.removeEventListener('resize', resized);
  }, []);
  return size;
}

function grownBox(target: Element): Box | undefined {
  if (!target.isConnected) return undefined;
  const box = target.getBoundingClientRect();
  const top = Math.round(box.top - CUT_OUT_MARGIN);
  const left = Math.round(box.left - CUT_OUT_MARGIN);
  return { top, left, width: Math.round(box.right + CUT_OUT_MARGIN) - left, height: Math.round(box.bottom + CUT_OUT_MARGIN) - top };
}

const sameBox = (a: Box | undefined, b: Box | undefined) =>
  a === b || (!!a && !!b && a.top === b.top && a.left === b.left && a.width === b.width && a.height === b.height);

/** The target's box grown by the cut-out margin, read every frame; none once the target has left the page. */
export function useTargetBox(target: Element | undefined): Box | undefined {
  const [box, setBox] = useState<Box | undefined>(() => (target ? grownBox(target) : undefined));
  useLayoutEffect(() => {
    if (!target) {
      setBox(undefined);
      return;
    }
    let frame = 0;
    const look = () => {
      const next = grownBox(target);
      setBox((now) => (sameBox(now, next) ? now : next));
      frame = requestAnimationFrame(look);
    };
    look();
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return box;
}

/**
 * The card's laid-out width (its opening animation scales it) and its full content height (even while capped and scrolling), read before
 * painting and again whenever the card or its first child changes size; none until measured.
 */
export function useCardSize(element: HTMLElement | null, key: string): Size | undefined {
  const [measured, setMeasured] = useState<{ key: string; size: Size } | undefined>(undefined);
  useLayoutEffect(() => {
    if (!element) return;
    const measure = () => {
      // The content's full height and the card's borders.
      const size = { width: element.offsetWidth, height: element.scrollHeight + element.offsetHeight - element.clientHeight };
      setMeasured((now) => (now?.key === key && now.size.width === size.width && now.size.height === size.height ? now : { key, size }));
    };
    measure();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    if (element.firstElementChild) observer.observe(element.firstElementChild);
    return () => observer.disconnect();
  }, [element, key]);
  return measured?.key === key ? measured.size : undefined;
}
