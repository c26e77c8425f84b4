// A reader view block's text as read aloud and the language aids see it: its text nodes in order, the
// page markers inside it left out, and the way from offsets in that text back to document ranges.
import { MARKER_ATTRIBUTE } from './characterAt';

const SHOW_TEXT = 4;

export interface BlockText {
  text: string;
  /** The document range of `start`..`end` in the text; undefined outside it. */
  rangeOf(start: number, end: number): Range | undefined;
  /** The offset in the text of a point in the block; undefined for a point in no text of it. */
  offsetOf(node: Node, offset: number): number | undefined;
}

export function blockText(block: Element): BlockText {
  const nodes: Array<{ node: Text; from: number }> = [];
  let text = '';
  const walker = block.ownerDocument.createTreeWalker(block, SHOW_TEXT);
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    if (node.parentElement?.closest(`[${MARKER_ATTRIBUTE}]`)) continue;
    nodes.push({ node, from: text.length });
    text += node.nodeValue ?? '';
  }
  // A start lies in the node holding its character, an end in the node holding the character before it.
  const locate = (offset: number, end: boolean) => {
    for (const { node, from } of nodes) {
      const length = (node.nodeValue ?? '').length;
      if (end ? offset > from && offset <= from + length : offset >= from && offset < from + length) return { node, offset: offset - from };
    }
    return undefined;
  };
  return {
    text,
    rangeOf(start, end) {
      const first = locate(start, false);
      const last = locate(Math.max(end, start + 1), true);
      if (!first || !last) return undefined;
      const range = block.ownerDocument.createRange();
      range.setStart(first.node, first.offset);
      range.setEnd(last.node, Math.min(last.offset, (last.node.nodeValue ?? '').length));
      return range;
    },
    offsetOf(node, offset) {
      const found = nodes.find((entry) => entry.node === node);
      return found ? found.from + offset : undefined;
    },
  };
}
