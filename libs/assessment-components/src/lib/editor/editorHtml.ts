// HTML into and out of an editor: what is loaded is first made safe by the stored-HTML rules, so the
// editor never holds a script, an outside-scheme link or a class that could lay an overlay.
import { $generateHtmlFromNodes, $generateNodesFromDOM } from '@lexical/html';
import {
  $createParagraphNode,
  $createTextNode,
  $getRoot,
  $isDecoratorNode,
  $isElementNode,
  type LexicalEditor,
  type LexicalNode,
  type ParagraphNode,
} from 'lexical';
import { sanitizeStoredHtml } from '../html';

const isBlock = (node: LexicalNode) => ($isElementNode(node) || $isDecoratorNode(node)) && !node.isInline();

/** Runs of top-level text and inline nodes each go into a paragraph of their own. */
function $wrapInlineRuns(nodes: LexicalNode[]): LexicalNode[] {
  const blocks: LexicalNode[] = [];
  let paragraph: ParagraphNode | null = null;
  for (const node of nodes) {
    if (isBlock(node)) {
      blocks.push(node);
      paragraph = null;
    } else {
      if (!paragraph) {
        paragraph = $createParagraphNode();
        blocks.push(paragraph);
      }
      paragraph.append(node);
    }
  }
  return blocks;
}

function $plainParagraph(text: string): ParagraphNode {
  const paragraph = $createParagraphNode();
  if (text) paragraph.append($createTextNode(text));
  return paragraph;
}

// What the framework adds to every table cell it writes out, for programs that read the HTML without
// its sheet: a default width, a start alignment and, on header cells, a grey background. Read back as
// they stand, a header would keep the grey as its own colour after the next save and a cell's
// paragraphs would take the alignment, so they are left out when the HTML is read again. The columns'
// widths are the table's own and stay.
const FRAMEWORK_HEADER_BACKGROUND = new Set(['#f2f3f5', 'rgb(242, 243, 245)']);

function withoutCellExportDefaults(dom: Document): Document {
  for (const cell of dom.querySelectorAll<HTMLTableCellElement>('td, th')) {
    if (cell.style.textAlign === 'start') cell.style.removeProperty('text-align');
    if (cell.closest('table')?.querySelector('col')) cell.style.removeProperty('width');
    if (cell.tagName === 'TH' && FRAMEWORK_HEADER_BACKGROUND.has(cell.style.backgroundColor)) cell.style.removeProperty('background-color');
    if (cell.getAttribute('style')?.trim() === '') cell.removeAttribute('style');
  }
  return dom;
}

/** The document's nodes for stored HTML; call inside an update. */
export function $nodesFromHtml(editor: LexicalEditor, html: string): LexicalNode[] {
  const safe = sanitizeStoredHtml(html);
  if (safe.trim() === '') return [$createParagraphNode()];
  try {
    const dom = withoutCellExportDefaults(new DOMParser().parseFromString(safe, 'text/html'));
    const nodes = $wrapInlineRuns($generateNodesFromDOM(editor, dom));
    return nodes.length ? nodes : [$plainParagraph(safe)];
  } catch {
    return [$plainParagraph(safe)];
  }
}

/** Replaces the document with stored HTML; call inside an update. */
export function $loadHtml(editor: LexicalEditor, html: string): void {
  const root = $getRoot();
  root.clear();
  root.append(...$nodesFromHtml(editor, html));
}

/** The document as HTML; call inside a read or an update. */
export function $editorHtml(editor: LexicalEditor): string {
  return $generateHtmlFromNodes(editor, null);
}

export function editorHtml(editor: LexicalEditor): string {
  return editor.read(() => $editorHtml(editor));
}
