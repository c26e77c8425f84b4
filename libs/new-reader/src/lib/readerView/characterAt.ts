// The character under a point of the screen, for line focus (and read aloud's "read from here"): the
// standard caret lookup where the engine has it, else the older one (WebKitGTK has only that).

type CaretPosition = { offsetNode: Node; offset: number };
type CaretDocument = Document & {
  caretPositionFromPoint?(x: number, y: number): CaretPosition | null;
  caretRangeFromPoint?(x: number, y: number): Range | null;
};

function caretAt(x: number, y: number): CaretPosition | undefined {
  const doc = document as CaretDocument;
  if (typeof doc.caretPositionFromPoint === 'function') {
    const position = doc.caretPositionFromPoint(x, y);
    return position ? { offsetNode: position.offsetNode, offset: position.offset } : undefined;
  }
  if (typeof doc.caretRangeFromPoint === 'function') {
    const range = doc.caretRangeFromPoint(x, y);
    return range ? { offsetNode: range.startContainer, offset: range.startOffset } : undefined;
  }
  return undefined;
}

const TEXT = 3;

/** Reader view's page markers are no text of the book. */
export const MARKER_ATTRIBUTE = 'data-marker';

/**
 * The one-character range of text under a point inside `within`, or nothing over a margin, a gap
 * between paragraphs or a page marker.
 */
export function characterAt(x: number, y: number, within: Element): Range | undefined {
  const caret = caretAt(x, y);
  const node = caret?.offsetNode;
  if (!caret || !node || node.nodeType !== TEXT || !within.contains(node)) return undefined;
  if (node.parentElement?.closest(`[${MARKER_ATTRIBUTE}]`)) return undefined;
  const length = (node.nodeValue ?? '').length;
  if (!length) return undefined;
  const box = within.getBoundingClientRect();
  if (x < box.left || x > box.right) return undefined;
  // A point in the space between two lines of a paragraph is on the line whose box holds it; the
  // caret may also stand after the character under the point. Either character on its line will do.
  const lineHeight = parseFloat(getComputedStyle(node.parentElement ?? within).lineHeight);
  for (const start of [Math.min(caret.offset, length - 1), caret.offset - 1]) {
    if (start < 0 || start >= length) continue;
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, start + 1);
    const rect = range.getBoundingClientRect();
    const leading = Number.isFinite(lineHeight) ? Math.max(0, (lineHeight - rect.height) / 2) : 0;
    if (rect.height > 0 && y >= rect.top - leading - 1 && y <= rect.bottom + leading + 1) return range;
  }
  return undefined;
}
