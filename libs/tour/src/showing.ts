// What other screens' pop-ups ask of a running tour: whether it is on screen, and whether an interaction
// outside the pop-up was really with the tour's own card, so a tour can point into a pop-up without
// closing it.
import { TOUR_UI } from './targets';

/** How long after a run ended pop-ups still leave the focus alone. */
export const TOUR_END_GRACE_MS = 1_000;
let endedAt = Number.NEGATIVE_INFINITY;

/** Called by the runner when a run ends. */
export function noteTourEnded(): void {
  endedAt = Date.now();
}

/** True while the tour draws anything, or less than a second after a run ended: pop-ups then leave the focus where it is. */
export function tourShowing(): boolean {
  return document.querySelector(`[${TOUR_UI}]`) !== null || Date.now() - endedAt < TOUR_END_GRACE_MS;
}

/** For a pop-up's handler of interactions outside it: one inside the tour's interface keeps the pop-up open. */
export function ignoreTourCard(event: Event): void {
  const target = event.target;
  if (target instanceof Element && target.closest(`[${TOUR_UI}]`)) event.preventDefault();
}
