// What Listen says of a selection: each sentence the selection covers, whole (an online voice is asked
// for the whole sentence, so it hits the speech cache), with where in it the selection starts and ends,
// and the selected stretch a device voice says.
import { findWholeText } from '../findText';
import { sentences, trim, words } from '../speech/sentences';
import type { Span } from '../speech/speechTypes';

export interface ListenPart {
  sentence: string;
  /** The offset in the sentence of the word the selection starts in. */
  from: number;
  /** The offset in the sentence where the selection ends, when before the sentence's end. */
  to?: number;
  /** The selected stretch of the sentence. */
  stretch: string;
}

const SAYABLE = /[\p{L}\p{N}]/u;

export function listenParts(text: string, range: Span, lang?: string): ListenPart[] {
  const parts: ListenPart[] = [];
  for (const raw of sentences(text, lang)) {
    const sentence = trim(text, raw);
    if (sentence.end <= range.start || sentence.start >= range.end) continue;
    const body = text.slice(sentence.start, sentence.end);
    if (!SAYABLE.test(body)) continue;
    const startAt = Math.max(range.start, sentence.start);
    const word = words(text, lang).find((each) => each.start <= startAt && startAt < each.end);
    const from = Math.max(sentence.start, word ? word.start : startAt) - sentence.start;
    const end = Math.min(range.end, sentence.end);
    const stretch = text.slice(sentence.start + from, end).trim();
    if (!SAYABLE.test(stretch)) continue;
    parts.push({ sentence: body, from, ...(end < sentence.end ? { to: end - sentence.start } : {}), stretch });
  }
  return parts;
}

/** The passage of a selection: the page's text with the selection's range in it when found there, else the selection alone. */
export function listenPassage(selected: string, pageText: string | undefined): { text: string; range: Span } {
  const found = pageText ? findWholeText(pageText, selected) : undefined;
  return found ? { text: pageText!, range: { start: found.start, end: found.end } } : { text: selected, range: { start: 0, end: selected.length } };
}
