// How long a change that the server failed on (a 5xx) waits before it is sent again.
export const REPLAY_BACKOFF_BASE_MS = 30_000;
export const REPLAY_BACKOFF_MAX_MS = 1_800_000;

/** 30 s after the first failure, doubling to 30 min from the seventh on; a change is never dropped. */
export function replayBackoffMs(failures: number): number {
  const k = Math.max(failures, 1) - 1;
  if (k >= 6) return REPLAY_BACKOFF_MAX_MS;
  return Math.min(REPLAY_BACKOFF_BASE_MS * 2 ** k, REPLAY_BACKOFF_MAX_MS);
}
