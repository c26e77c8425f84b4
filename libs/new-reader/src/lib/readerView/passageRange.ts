// The passage reader view opens at: its range in the column's shown text (the first block whose text
// holds it, the page markers between a paragraph's parts left out), and its mark for a while, where the
// page has custom highlights.
import { blockText } from './blockText';
import { findText } from './findText';

export function passageRange(flow: Element, passage: string): Range | undefined {
  for (const block of Array.from(flow.querySelectorAll('[data-block]'))) {
    const shown = blockText(block);
    const found = findText(shown.text, passage);
    const range = found && shown.rangeOf(found.start, found.end);
    if (range) return range;
  }
  return undefined;
}

/** The passage stays marked this long. */
export const TARGET_MARK_MS = 4000;
export const TARGET_HIGHLIGHT = 'lmf-reader-target';

interface HighlightRegistry {
  set(name: string, highlight: unknown): void;
  delete(name: string): void;
}

/** Marks the range with the highlight "lmf-reader-target" for 4 seconds; answers how to remove it sooner. Without custom highlights, nothing. */
export function markPassage(range: Range): () => void {
  const registry = (globalThis as { CSS?: { highlights?: HighlightRegistry } }).CSS?.highlights;
  const Highlight = (globalThis as { Highlight?: new (...ranges: Range[]) => unknown }).Highlight;
  if (!registry || !Highlight) return () => {};
  registry.set(TARGET_HIGHLIGHT, new Highlight(range));
  const timer = setTimeout(() => registry.delete(TARGET_HIGHLIGHT), TARGET_MARK_MS);
  return () => {
    clearTimeout(timer);
    registry.delete(TARGET_HIGHLIGHT);
  };
}
