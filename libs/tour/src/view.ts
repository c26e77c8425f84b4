// Bringing a step's target into view and waiting for it to stop moving before the card points at it.

/** A target taller than this share of the window counts as tall. */
export const TALL_TARGET = 0.6;
const STILL_FRAMES = 3;

export function prefersReducedMotion(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

function scrollsVertically(element: Element): boolean {
  const { overflowY } = getComputedStyle(element);
  return (overflowY === 'auto' || overflowY === 'scroll') && element.scrollHeight > element.clientHeight;
}

/**
 * Scrolls the target into view; answers whether it scrolled. A tall target (a cloud with many books)
 * has its top brought a third of the way down, leaving room above it for the card.
 */
export function bringIntoView(element: Element): boolean {
  const behavior: ScrollBehavior = prefersReducedMotion() ? 'auto' : 'smooth';
  const box = element.getBoundingClientRect();
  const height = window.innerHeight;
  if (box.height <= TALL_TARGET * height) {
    if (box.top >= 0 && box.left >= 0 && box.bottom <= height && box.right <= window.innerWidth) return false;
    element.scrollIntoView({ block: 'center', inline: 'nearest', behavior });
    return true;
  }
  if (box.top >= -16 && box.top <= height / 2) return false;
  const shift = box.top - height / 3;
  if (Math.abs(shift) < 8) return false;
  let scroller = element.parentElement;
  while (scroller && !scrollsVertically(scroller)) scroller = scroller.parentElement;
  (scroller ?? window).scrollBy({ top: shift, behavior });
  return true;
}

/**
 * Resolves once the element's whole-pixel place has stayed the same for 3 frames in a row, or after
 * `maxMs` (a timer, since frames stop in a background tab).
 */
export function waitUntilStill(element: Element, maxMs = 1_000): Promise<void> {
  return new Promise((resolve) => {
    let last: string | undefined;
    let still = 0;
    let frame = 0;
    const done = () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      resolve();
    };
    const look = () => {
      const box = element.getBoundingClientRect();
      const place = `${Math.round(box.top)},${Math.round(box.left)}`;
      still = place === last ? still + 1 : 0;
      last = place;
      if (still >= STILL_FRAMES) return done();
      frame = requestAnimationFrame(look);
    };
    const timer = setTimeout(done, maxMs);
    frame = requestAnimationFrame(look);
  });
}
