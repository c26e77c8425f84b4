// Ranges of a page's text written as paths of child indices from a root element, so a selection can be
// taken apart from the live range the web view holds and made again; and the text of a range as a reader
// expects to copy it.

/** The index path from `root` down to `node`, last step first ("2/0/1"), or none when outside. */
function pathOf(node: Node, root: Node): string | undefined {
  const steps: number[] = [];
  let current: Node | null = node;
  while (current && current !== root) {
    const parent: Node | null = current.parentNode;
    if (!parent) return undefined;
    steps.push(Array.prototype.indexOf.call(parent.childNodes, current) as number);
    current = parent;
  }
  return current === root ? steps.join('/') : undefined;
}

function nodeAt(path: string, root: Node): Node | undefined {
  if (path === '') return root;
  const steps = path.split('/').map(Number);
  let node: Node | undefined = root;
  // The path is written from the node up; walk it from the root down.
  for (let i = steps.length - 1; i >= 0 && node; i--) {
    const step = steps[i]!;
    if (!Number.isInteger(step) || step < 0) return undefined;
    node = node.childNodes[step];
  }
  return node;
}

function checksumOf(root: Node): string {
  const text = root.textContent ?? '';
  let hash = 0;
  for (let i = 0; i < text.length; i++) hash = (hash * 31 + text.charCodeAt(i)) | 0;
  return (hash >>> 0).toString(16);
}

/** "path:offset,path:offset", with a checksum of the root's text in braces unless omitted. */
export function serializeRange(range: Range, omitChecksum: boolean, root: Node): string | undefined {
  const start = pathOf(range.startContainer, root);
  const end = pathOf(range.endContainer, root);
  if (start === undefined || end === undefined) return undefined;
  const text = `${start}:${range.startOffset},${end}:${range.endOffset}`;
  return omitChecksum ? text : `${text}{${checksumOf(root)}}`;
}

function parse(text: string): { start: [string, number]; end: [string, number]; checksum?: string } | undefined {
  const match = /^([0-9/]*):(\d+),([0-9/]*):(\d+)(?:\{([0-9a-f]+)\})?$/.exec(text);
  if (!match) return undefined;
  return { start: [match[1]!, Number(match[2])], end: [match[3]!, Number(match[4])], checksum: match[5] };
}

function boundaryFits(node: Node, offset: number): boolean {
  const length = node.nodeType === Node.TEXT_NODE || node.nodeType === Node.COMMENT_NODE ? (node.nodeValue ?? '').length : node.childNodes.length;
  return offset <= length;
}

export function deserializeRange(text: string, root: Node): Range | undefined {
  const parsed = parse(text);
  if (!parsed) return undefined;
  if (parsed.checksum !== undefined && parsed.checksum !== checksumOf(root)) return undefined;
  const start = nodeAt(parsed.start[0], root);
  const end = nodeAt(parsed.end[0], root);
  if (!start || !end || !boundaryFits(start, parsed.start[1]) || !boundaryFits(end, parsed.end[1])) return undefined;
  const range = (root.ownerDocument ?? (root as Document)).createRange();
  try {
    range.setStart(start, parsed.start[1]);
    range.setEnd(end, parsed.end[1]);
  } catch {
    return undefined;
  }
  return range;
}

export function canDeserializeRange(text: string, root: Node): boolean {
  return deserializeRange(text, root) !== undefined;
}

/** The part of a range inside `container`, or none when they do not meet. */
export function intersectRange(range: Range, container: Node): Range | undefined {
  const doc = container.ownerDocument ?? (container as Document);
  const all = doc.createRange();
  all.selectNodeContents(container);
  try {
    if (range.compareBoundaryPoints(Range.END_TO_START, all) > 0 || range.compareBoundaryPoints(Range.START_TO_END, all) < 0) return undefined;
    const cut = range.cloneRange();
    if (range.compareBoundaryPoints(Range.START_TO_START, all) < 0) cut.setStart(all.startContainer, all.startOffset);
    if (range.compareBoundaryPoints(Range.END_TO_END, all) > 0) cut.setEnd(all.endContainer, all.endOffset);
    return cut;
  } catch {
    // Ranges of different documents (a page's and a book frame's) cannot be compared.
    return undefined;
  }
}

/** The range cut to `container`, written without checksum and made again from that text; none at any failed step. */
export function sanitiseRange(range: Range, container: Node): { serializedRange: string; wrappedRange: Range } | undefined {
  const cut = intersectRange(range, container);
  if (!cut) return undefined;
  const serializedRange = serializeRange(cut, true, container);
  if (serializedRange === undefined || !canDeserializeRange(serializedRange, container)) return undefined;
  const wrappedRange = deserializeRange(serializedRange, container);
  return wrappedRange ? { serializedRange, wrappedRange } : undefined;
}

/**
 * The range's text. Text from consecutive paragraphs or lines runs together in a clone, so a space goes
 * after each ".", ",", ";" or ":" that follows something other than a line break and is followed by
 * something other than white space.
 */
export function getRangeTextContent(range: Range): string {
  let text: string;
  try {
    text = range.cloneContents().textContent ?? '';
  } catch {
    return '';
  }
  return text.replace(/(?<=[^\n])([.,;:])(?=\S)/g, '$1 ');
}
