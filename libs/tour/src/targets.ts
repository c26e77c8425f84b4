// Tour targets: screens mark the elements a tour step points at with target names, and the tour finds
// them. An element is a target of a name when its `data-tour` attribute, a list of names separated by
// blanks, contains the name. The markers below let other screens tell the tour's own interface apart.

export type TourTargetAttributes = { 'data-tour': string } | Record<string, never>;

/** The attribute set to spread on an element: the non-empty names joined by blanks, or none. */
export function tourTarget(...names: Array<string | null | undefined | false>): TourTargetAttributes {
  const kept = names.filter((name): name is string => typeof name === 'string' && name.trim() !== '');
  return kept.length ? { 'data-tour': kept.join(' ') } : {};
}

/** The selector of the elements marked with a name. */
export function tourSelector(name: string): string {
  return `[data-tour~="${name.replace(/["\\]/g, '\\$&')}"]`;
}

/** Carried by every element a running tour draws (overlay, card, pills). */
export const TOUR_UI = 'data-tour-ui';
/** Carried by the paused pill besides `TOUR_UI`. */
export const TOUR_PAUSED = 'data-tour-paused';
/** While any element carries it, the help tab steps aside (the first-visit prompts, the note card, the drawing palette). */
export const HIDE_TOUR_HELP = 'data-hide-tour-help';
/** Carried by any other first-visit prompt: the tour offer waits while one is on screen. */
export const FIRST_VISIT_PROMPT = 'data-first-visit-prompt';

/** Whether an event's target lies inside a tour's own interface: a press there is no press away from a sheet or card. */
export function isInsideTourUi(target: EventTarget | null): boolean {
  const element = target as Element | null;
  return typeof element?.closest === 'function' && element.closest(`[${TOUR_UI}]`) !== null;
}

/** The area of the box inside the window. */
function visibleArea(box: DOMRect): number {
  const width = Math.min(box.right, window.innerWidth) - Math.max(box.left, 0);
  const height = Math.min(box.bottom, window.innerHeight) - Math.max(box.top, 0);
  return width > 0 && height > 0 ? width * height : 0;
}

/**
 * The laid-out element of the name that shows most of itself in the window (a later one only when
 * strictly more); when none shows at all, the first laid out; else none.
 */
export function findTarget(name: string, accept?: (element: Element) => boolean): Element | undefined {
  let first: Element | undefined;
  let best: Element | undefined;
  let bestArea = 0;
  for (const element of document.querySelectorAll(tourSelector(name))) {
    const box = element.getBoundingClientRect();
    if (box.width <= 0 && box.height <= 0) continue;
    if (accept && !accept(element)) continue;
    first ??= element;
    const area = visibleArea(box);
    if (area > bestArea) {
      best = element;
      bestArea = area;
    }
  }
  return best ?? first;
}

function findFirst(names: readonly string[], accept?: (element: Element) => boolean): Element | undefined {
  for (const name of names) {
    const found = findTarget(name, accept);
    if (found) return found;
  }
  return undefined;
}

/**
 * The first of the names found now, or as soon as the document changes to hold one; after `timeoutMs`
 * the last look's answer (a fallback may only exist in the fallback's place), none once aborted. It
 * watches the document for changes rather than polling.
 */
export function waitForTarget(
  names: readonly string[],
  timeoutMs: number,
  signal?: AbortSignal,
  accept?: (element: Element) => boolean,
): Promise<Element | undefined> {
  if (signal?.aborted) return Promise.resolve(undefined);
  const now = findFirst(names, accept);
  // A wait of 0 looks once.
  if (now || names.length === 0 || timeoutMs <= 0) return Promise.resolve(now);
  return new Promise((resolve) => {
    let settled = false;
    const finish = (element: Element | undefined) => {
      if (settled) return;
      settled = true;
      observer.disconnect();
      clearTimeout(timer);
      signal?.removeEventListener('abort', aborted);
      resolve(element);
    };
    const aborted = () => finish(undefined);
    const observer = new MutationObserver(() => {
      const found = findFirst(names, accept);
      if (found) finish(found);
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-tour', 'class', 'style', 'hidden'] });
    const timer = setTimeout(() => finish(findFirst(names, accept)), timeoutMs);
    signal?.addEventListener('abort', aborted);
  });
}
