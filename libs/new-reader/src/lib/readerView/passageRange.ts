// The passage reader view opens at: its range in the column's shown text (the first block whose text
// holds it, the page markers between a paragraph's parts left out), and its mark for a while, where the
// page has custom highlights.
import { MARKER_ATTRIBUTE } from './characterAt';
import { findText } from './findText';

const SHOW_TEXT = 4;

export function passageRange(flow: Element, passage: string): Range | undefined {
  for (const block of Array.from(flow.querySelectorAll('[data-block]'))) {
    const nodes: Array<{ node: Text; from: number }> = [];
    let text = '';
    const walker = block.ownerDocument.createTreeWalker(block, SHOW_TEXT);
    for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
      if (node.parentElement?.closest(`[${MARKER_ATTRIBUTE}]`)) continue;
      nodes.push({ node, from: text.length });
      text += node.nodeValue ?? '';
    }
    const found = findText(text, passage);
    if (!found) continue;
    // A start lies in the node holding its character, an end in the node holding the character before it.
    const locate = (offset: number, end: boolean) => {
      for (const { node, from } of nodes) {
        const length = (node.nodeValue ?? '').length;
        if (end ? offset > from && offset <= from + length : offset >= from && offset < from + length) return { node, offset: offset - from };
      }
      return undefined;
    };
    const start = locate(found.start, false);
    const end = locate(found.end, true);
    if (!start || !end) continue;
    const range = block.ownerDocument.createRange();
    range.setStart(start.node, start.offset);
    range.setEnd(end.node, end.offset);
    return range;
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
