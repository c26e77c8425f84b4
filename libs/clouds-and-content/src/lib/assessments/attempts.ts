// Which of a learner's attempts counts: the newest by its created time, read however the server wrote it.
import type { AttemptSummary } from '@lumenleaf/api-client';

/** Below this a created number is a count of seconds. */
const MILLISECONDS_FROM = 1e12;

/** An attempt's created time in milliseconds: seconds are scaled, a date text parsed, anything else 0. */
export function createdTime(created: unknown): number {
  if (typeof created === 'number') {
    if (!Number.isFinite(created)) return 0;
    return created < MILLISECONDS_FROM ? created * 1000 : created;
  }
  if (typeof created === 'string') {
    const parsed = Date.parse(created);
    return Number.isNaN(parsed) ? 0 : parsed;
  }
  return 0;
}

/** The attempt with the greatest created time; on equal times the earlier in the list. */
export function latestAttempt<T extends Pick<AttemptSummary, 'created'>>(attempts: readonly T[] | null | undefined): T | undefined {
  let latest: T | undefined;
  let latestTime = -Infinity;
  for (const attempt of attempts ?? []) {
    const time = createdTime(attempt.created);
    if (time > latestTime) {
      latest = attempt;
      latestTime = time;
    }
  }
  return latest;
}

export const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
