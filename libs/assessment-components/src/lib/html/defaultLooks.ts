// The look rich text gets where it brings none of its own: an element without a class or a style of its
// own is drawn as the editor draws it, since the page's base sheet takes every margin and marker away.

/** What the rule reads of a parsed node: an element's tag, attributes, parent and children. */
export interface ParsedElement {
  name: string;
  attribs: Record<string, string>;
  parent: ParsedNode | null;
  children?: ParsedNode[];
}
export type ParsedNode = ParsedElement | { type: string; parent?: ParsedNode | null };

const LIST_MARKERS: Record<string, string> = {
  '1': 'lmf-list-[decimal]',
  a: 'lmf-list-[lower-alpha]',
  A: 'lmf-list-[upper-alpha]',
  i: 'lmf-list-[lower-roman]',
  I: 'lmf-list-[upper-roman]',
};

const ownLook = (element: ParsedElement) => element.attribs.class !== undefined || element.attribs.style !== undefined;
const isElement = (node: ParsedNode | null | undefined): node is ParsedElement => node != null && 'attribs' in node;

/** A cell takes the default border only when nothing between it and its table, the table included, has a look. */
function cellInPlainTable(cell: ParsedElement): boolean {
  for (let node = cell.parent; isElement(node); node = node.parent) {
    if (ownLook(node)) return false;
    if (node.name === 'table') return true;
  }
  return false;
}

/** The classes of the default look of an element, or undefined when it keeps its own. */
export function defaultLookOf(element: ParsedElement): string | undefined {
  if (ownLook(element)) return undefined;
  switch (element.name) {
    case 'p':
      return 'lmf-mb-2';
    case 'ul':
      return 'lmf-ml-6 lmf-mb-2 lmf-list-[disc]';
    case 'ol':
      return `lmf-ml-6 lmf-mb-2 ${LIST_MARKERS[element.attribs.type ?? ''] ?? 'lmf-list-[decimal]'}`;
    case 'table':
      return 'lmf-w-full lmf-border-collapse lmf-my-2';
    case 'th':
    case 'td':
      return cellInPlainTable(element) ? 'lmf-border lmf-border-solid lmf-border-border lmf-px-2 lmf-py-1 lmf-align-top lmf-text-left' : undefined;
    default:
      return undefined;
  }
}

/** Gives every element of parsed HTML its default look, judging each by the HTML as it came. */
export function applyDefaultLooks(nodes: readonly ParsedNode[]): void {
  const looks: [ParsedElement, string][] = [];
  const visit = (list: readonly ParsedNode[]) => {
    for (const node of list) {
      if (!isElement(node)) continue;
      const look = defaultLookOf(node);
      if (look) looks.push([node, look]);
      visit(node.children ?? []);
    }
  };
  visit(nodes);
  for (const [element, look] of looks) element.attribs.class = look;
}
