// The bars' toggle guard: whoever uses a tap for something else (closing the note card, folding a
// comment thread) sets it on the pointer press, so the click that follows does not show or hide the bars.
// One value for the whole page.

export const TOGGLE_GUARD_MS = 1000;

let guardedUntil = 0;

export function skipNextToolbarToggle(now: number = Date.now()): void {
  guardedUntil = now + TOGGLE_GUARD_MS;
}

/** Whether the guard is set now; reading it clears it. */
export function shouldSkipToolbarToggle(now: number = Date.now()): boolean {
  const guarded = now < guardedUntil;
  guardedUntil = 0;
  return guarded;
}
