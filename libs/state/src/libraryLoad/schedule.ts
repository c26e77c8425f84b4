// The timing rules of the library's first load and of the delta poll.

/** How many times the first load tries. */
export const FIRST_LOAD_TRIES = 3;

/** The wait after a failed try: 2 s after the first, 4 s after the second. */
export function retryWaitMs(failedTry: number): number {
  return 2000 * failedTry;
}

const FALLBACK_POLL_MS = 300_000;

/** The delta poll runs only with the window focused, an interval, and a stamp from a first answer. */
export function pollingArmed(hasFocus: boolean, intervalSec: number | undefined, lastPollMs: number | undefined): boolean {
  return hasFocus && !!intervalSec && !!lastPollMs;
}

export function pollDelayMs(intervalSec: number | undefined): number {
  const delay = Number(intervalSec) * 1000;
  return Number.isFinite(delay) && delay > 0 ? delay : FALLBACK_POLL_MS;
}
