// Read aloud's marks: the spoken word and its sentence as custom highlights, which change no document
// nodes; where the page has none, the word's rectangles for the column to draw behind the text.
import { SENTENCE_HIGHLIGHT, WORD_HIGHLIGHT } from './readAloudRules';

interface HighlightRegistry {
  set(name: string, highlight: unknown): void;
  delete(name: string): void;
}

const registry = () => (globalThis as { CSS?: { highlights?: HighlightRegistry } }).CSS?.highlights;
const HighlightType = () => (globalThis as { Highlight?: new (...ranges: Range[]) => unknown }).Highlight;

export const hasCustomHighlights = (): boolean => !!registry() && !!HighlightType();

export function markRange(name: typeof WORD_HIGHLIGHT | typeof SENTENCE_HIGHLIGHT, range: Range | undefined): void {
  const highlights = registry();
  const Highlight = HighlightType();
  if (!highlights || !Highlight) return;
  if (range) highlights.set(name, new Highlight(range));
  else highlights.delete(name);
}

export function clearMarks(): void {
  markRange(WORD_HIGHLIGHT, undefined);
  markRange(SENTENCE_HIGHLIGHT, undefined);
}

export interface WordRect {
  top: number;
  left: number;
  width: number;
  height: number;
}

/** A range's rectangles relative to `frame`, the positioned box the column draws in. */
export function rectsIn(range: Range, frame: Element): WordRect[] {
  const box = frame.getBoundingClientRect();
  return Array.from(range.getClientRects()).map((rect) => ({ top: rect.top - box.top, left: rect.left - box.left, width: rect.width, height: rect.height }));
}
