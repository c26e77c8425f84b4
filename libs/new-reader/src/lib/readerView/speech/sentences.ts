// Cutting text into the sentences speech asks for and the words it marks. Every client cuts the same
// way, so the same sentence hits the speech service's cache; pieces in another language, or too long
// for the service, are cut further.
import { languageBreaks } from '../language/detectLang';
import type { Span } from './speechTypes';

/** The longest piece sent (the service takes 1500). */
export const MAX_SENTENCE = 1200;
const SHORTEST_CUT = 600;
const KEPT_TEXTS = 20;

const ABBREVIATION = /(?<![\p{L}\p{N}])(?:Mr|Mrs|Ms|Dr|Prof|Sr|Jr|St|Mt|vs|etc|e\.g|i\.e|No|Fig|approx)\.["'”’»]?\s*$/iu;
const PLAIN_END = /[.!?…]+["'”’)\]»]*\s*/gu;
const HAS_SAYABLE = /[\p{L}\p{N}]/u;
const WORD = /[\p{L}\p{N}]+(?:['’-][\p{L}\p{N}]+)*/gu;

function segmenter(lang: string | undefined, granularity: 'sentence' | 'word'): Intl.Segmenter | undefined {
  if (typeof Intl === 'undefined' || typeof Intl.Segmenter !== 'function') return undefined;
  try {
    return new Intl.Segmenter(lang || undefined, { granularity });
  } catch {
    return new Intl.Segmenter(undefined, { granularity });
  }
}

function rawSentences(text: string, lang: string | undefined): Span[] {
  const platform = segmenter(lang, 'sentence');
  if (platform) return [...platform.segment(text)].map(({ index, segment }) => ({ start: index, end: index + segment.length }));
  const spans: Span[] = [];
  let start = 0;
  for (const match of text.matchAll(PLAIN_END)) {
    const end = match.index! + match[0].length;
    if (end > start) spans.push({ start, end });
    start = end;
  }
  if (start < text.length) spans.push({ start, end: text.length });
  return spans;
}

function joinAbbreviations(text: string, spans: Span[]): Span[] {
  const joined: Span[] = [];
  for (const span of spans) {
    const last = joined[joined.length - 1];
    if (last && ABBREVIATION.test(text.slice(last.start, last.end))) last.end = span.end;
    else joined.push({ ...span });
  }
  return joined;
}

function cutAtLanguages(text: string, span: Span): Span[] {
  const breaks = languageBreaks(text.slice(span.start, span.end));
  const edges = [span.start, ...breaks.map((at) => span.start + at), span.end];
  return edges.slice(1).map((end, index) => ({ start: edges[index]!, end }));
}

function cutLong(text: string, span: Span): Span[] {
  const pieces: Span[] = [];
  let { start } = span;
  while (span.end - start > MAX_SENTENCE) {
    const window = text.slice(start, start + MAX_SENTENCE);
    const blank = Math.max(window.lastIndexOf(' '), window.lastIndexOf('\n'), window.lastIndexOf('\t'));
    const cut = blank > SHORTEST_CUT ? blank + 1 : MAX_SENTENCE;
    pieces.push({ start, end: start + cut });
    start += cut;
  }
  pieces.push({ start, end: span.end });
  return pieces;
}

const kept = new Map<string, Span[]>();

/** The sentences of a text, each in one language and at most MAX_SENTENCE long, as spans covering it. */
export function sentences(text: string, lang?: string): Span[] {
  const key = `${lang ?? ''}\n${text}`;
  const found = kept.get(key);
  if (found) {
    kept.delete(key);
    kept.set(key, found);
    return found;
  }
  const spans = joinAbbreviations(text, rawSentences(text, lang))
    .flatMap((span) => cutAtLanguages(text, span))
    .flatMap((span) => cutLong(text, span));
  kept.set(key, spans);
  if (kept.size > KEPT_TEXTS) kept.delete(kept.keys().next().value!);
  return spans;
}

/** The words of a text (word-like pieces only). */
export function words(text: string, lang?: string): Span[] {
  const platform = segmenter(lang, 'word');
  if (platform)
    return [...platform.segment(text)].filter((piece) => piece.isWordLike).map(({ index, segment }) => ({ start: index, end: index + segment.length }));
  return [...text.matchAll(WORD)].map((match) => ({ start: match.index!, end: match.index! + match[0].length }));
}

/** A span without the whitespace at either end. */
export function trim(text: string, span: Span): Span {
  let { start, end } = span;
  while (start < end && /\s/u.test(text[start]!)) start++;
  while (end > start && /\s/u.test(text[end - 1]!)) end--;
  return { start, end };
}

const sayable = (text: string, span: Span) => span.end > span.start && HAS_SAYABLE.test(text.slice(span.start, span.end));

/** The first word ending after `position`. */
export function wordAt(text: string, position: number, lang?: string): Span | undefined {
  return words(text, lang).find((word) => word.end > position);
}

/** From the start of the word `from` falls in: the rest of the first sentence ending after it that has something to say. */
export function nextSentence(text: string, from: number, lang?: string): Span | undefined {
  const inWord = words(text, lang).find((word) => word.start <= from && from < word.end);
  const point = inWord ? inWord.start : from;
  for (const sentence of sentences(text, lang)) {
    if (sentence.end <= point) continue;
    const rest = trim(text, { start: Math.max(sentence.start, point), end: sentence.end });
    if (sayable(text, rest)) return rest;
  }
  return undefined;
}

/** The trimmed sentence holding the span's start, and the span's offset in it (0 when it does not cover it). */
export function wholeSentence(text: string, span: Span, lang?: string): { sentence: Span; offset: number } {
  const holding = sentences(text, lang).find((sentence) => sentence.start <= span.start && span.start < sentence.end) ?? { start: span.start, end: span.end };
  const sentence = trim(text, holding);
  const covers = sentence.start <= span.start && span.start < sentence.end;
  return { sentence, offset: covers ? span.start - sentence.start : 0 };
}

/** Back a sentence: this one's start when more than 12 characters into it, else the one before's. */
export function previousSentenceStart(text: string, position: number, lang?: string): number | undefined {
  const list = sentences(text, lang)
    .map((sentence) => trim(text, sentence))
    .filter((sentence) => sayable(text, sentence));
  if (!list.length) return undefined;
  let index = list.findIndex((sentence) => sentence.start <= position && position <= sentence.end);
  if (index < 0) index = list.length - 1;
  if (position - list[index]!.start > 12) return list[index]!.start;
  return index > 0 ? list[index - 1]!.start : undefined;
}
