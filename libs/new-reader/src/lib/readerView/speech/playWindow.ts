// Where in a sentence's recording a stretch of it plays, and which word is being spoken at a time.
import type { SpeechMark } from './speechTypes';

/** The word marks in time order. */
export const wordMarks = (marks: readonly SpeechMark[]): SpeechMark[] => marks.filter((mark) => mark.type === 'word').sort((a, b) => a.timeMs - b.timeMs);

/** The last word whose time is at or before `timeMs` (binary search over time-ordered marks); -1 before the first. */
export function wordIndexAt(words: readonly SpeechMark[], timeMs: number): number {
  let low = 0;
  let high = words.length - 1;
  let found = -1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (words[middle]!.timeMs <= timeMs) {
      found = middle;
      low = middle + 1;
    } else high = middle - 1;
  }
  return found;
}

/** The times the stretch from `from` (a character offset) to `to` plays between; no end means to the audio's end. */
export function playWindow(words: readonly SpeechMark[], from = 0, to?: number): { startMs: number; endMs?: number } {
  const first = from > 0 ? words.find((word) => word.start >= from) : undefined;
  const last = to === undefined ? undefined : words.find((word) => word.start >= to);
  return { startMs: first?.timeMs ?? 0, ...(last ? { endMs: last.timeMs } : {}) };
}
