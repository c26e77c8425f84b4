// Where a finger is in the text, for the touch and pen engine: the character under a point (binary
// search over one text node), the word it belongs to, a point off the text moved onto the nearest line
// (right of a line's end, or between and below lines), and a range's rectangles as WebKit reports them
// without its duplicates. Everything here works on nodes of another window (the book frame) as well.

export interface Point {
  clientX: number;
  clientY: number;
  pageX: number;
  pageY: number;
  /** The text node or element the point lies in. */
  target: Node | null;
}

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

const TEXT_NODE = 3;
const ELEMENT_NODE = 1;
const WHITE_SPACE = [' ', '\t', '\r', '\n'];

/** A text node with at least one character. */
export function isText(node: Node | null | undefined): node is Text {
  return !!node && node.nodeType === TEXT_NODE && (node as Text).data.length > 0;
}

/** An HTML element of any window: `instanceof` fails for the book frame's. */
export function isHTMLElement(node: unknown): node is HTMLElement {
  const element = node as Element | null;
  return !!element && element.nodeType === ELEMENT_NODE && typeof element.closest === 'function' && element.namespaceURI === 'http://www.w3.org/1999/xhtml';
}

/** Strictly between top and bottom, edges included left and right; page coordinates on Apple devices. */
export function rectContains(rect: Box, point: Point, apple = false): boolean {
  const x = apple ? point.pageX : point.clientX;
  const y = apple ? point.pageY : point.clientY;
  return rect.top < y && y < rect.bottom && rect.left <= x && x <= rect.right;
}

/** The client rectangles of a range over the node; none when it has no document. */
export function nodeRects(node: Node): DOMRect[] {
  const doc = node.ownerDocument;
  if (!doc) return [];
  const range = doc.createRange();
  try {
    range.selectNode(node);
  } catch {
    range.selectNodeContents(node);
  }
  return Array.from(range.getClientRects());
}

/** The element's first non-empty text child with a rectangle holding the point, else the element. */
export function textChildAt(element: Node, point: Point, apple = false): Node {
  for (const child of Array.from(element.childNodes)) {
    if (isText(child) && nodeRects(child).some((rect) => rectContains(rect, point, apple))) return child;
  }
  return element;
}

/** The one character of `node` whose box holds the point, or an empty range at its end when none does. */
export function characterAt(node: Text, point: Point, apple = false): Range {
  const n = node.data.length;
  const range = node.ownerDocument.createRange();
  let lower = 0;
  let upper = n;
  while (lower < upper) {
    const middle = Math.floor((lower + upper) / 2);
    range.setStart(node, lower);
    range.setEnd(node, middle + 1);
    if (Array.from(range.getClientRects()).some((rect) => rectContains(rect, point, apple))) upper = middle;
    else lower = middle + 1;
  }
  range.setStart(node, lower);
  range.setEnd(node, lower < n ? lower + 1 : lower);
  return range;
}

/** Grows a range inside one text node to the word around it; a press on a space takes the next word. */
export function growToWord(range: Range): Range {
  const node = range.startContainer;
  const length = (node as Text).data?.length ?? 0;
  const begins = () => WHITE_SPACE.includes(range.toString().charAt(0));
  const ends = () => WHITE_SPACE.includes(range.toString().slice(-1));
  while (!begins() && range.startOffset > 0) range.setStart(node, range.startOffset - 1);
  if (begins()) range.setStart(node, range.startOffset + 1);
  while (!ends() && range.endOffset < length) range.setEnd(node, range.endOffset + 1);
  if (ends()) range.setEnd(node, Math.max(0, range.endOffset - 1));
  return range;
}

/** Picks, among one node's rectangles and then among nodes, the one a point off the text goes to. */
export interface PointSnapper {
  getCloserRect(rects: readonly Box[], point: Point): Box | undefined;
  /** True when `rect` (a later node's) wins over `best`. */
  wins(rect: Box, best: Box): boolean;
}

/** Right of a line's end: the rectangle on the point's line that ends furthest right left of it. */
export const rightSnapper: PointSnapper = {
  getCloserRect(rects, { clientX: x, clientY: y }) {
    let best: Box | undefined;
    for (const rect of rects) if (rect.right < x && rect.top <= y && y <= rect.bottom && (!best || rect.right > best.right)) best = rect;
    return best;
  },
  wins: (rect, best) => rect.right > best.right,
};

/** Between or below lines: the lowest rectangle starting above the point, the later one of equals. */
export const belowSnapper: PointSnapper = {
  getCloserRect(rects, { clientY: y }) {
    let best: Box | undefined;
    for (const rect of rects) if (rect.top < y && (!best || rect.top >= best.top)) best = rect;
    return best;
  },
  wins: (rect, best) => rect.top >= best.top,
};

/** The point moved onto the text inside `start` (and inside `root`, but not in `skip`), or none when no text is near. */
export function snapToText(start: Node, point: Point, snapper: PointSnapper, root: Node, skip: (node: Node) => boolean = () => false): Point | undefined {
  let node: Node = start;
  for (;;) {
    let best: { node: Node; rect: Box } | undefined;
    for (const child of Array.from(node.childNodes)) {
      if (!(isText(child) || child.hasChildNodes()) || !root.contains(child) || skip(child)) continue;
      const rect = snapper.getCloserRect(nodeRects(child), point);
      if (rect && (!best || snapper.wins(rect, best.rect))) best = { node: child, rect };
    }
    if (!best) return undefined;
    if (isText(best.node)) {
      const x = best.rect.right - 1;
      const y = best.rect.bottom - 1;
      return { clientX: x, clientY: y, pageX: x, pageY: y, target: best.node };
    }
    node = best.node;
  }
}

const sameBox = (a: Box, b: Box) => a === b || (a.left === b.left && a.right === b.right && a.height === b.height && a.width === b.width);
const holds = (outer: Box, inner: Box) => outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;

/**
 * WebKit reports a line's text again as a wider box (and boxes past the last line's end): a box is
 * dropped below the last box's bottom, on its bottom further than 1 px right of it, or when it holds
 * another box of the list that is at least 2 px by 1 px.
 */
export function dropWebKitDuplicates<T extends Box>(rects: readonly T[]): T[] {
  const last = rects[rects.length - 1];
  if (!last) return [];
  return rects.filter((rect) => {
    if (rect.bottom > last.bottom || (rect.bottom === last.bottom && rect.right > last.right + 1)) return false;
    return !rects.some((other) => !sameBox(other, rect) && other.width >= 2 && other.height >= 1 && holds(rect, other));
  });
}
