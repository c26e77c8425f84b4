// A note's HTML into and out of the editor, and what a paste keeps. Whatever is loaded or pasted passes
// the note sanitiser first, so the editor never holds what a note could not show.
import { $generateHtmlFromNodes, $generateNodesFromDOM } from '@lexical/html';
import { $createParagraphNode, $getRoot, $isDecoratorNode, $isElementNode, HISTORIC_TAG, type LexicalEditor, type LexicalNode, type ParagraphNode } from 'lexical';
import { joinDeclarations, styleDeclarations } from '@lumenleaf/common';
import { convertLegacyEmoticons } from '../sanitizer/legacyEmoticons';
import { sanitizeAnnotationHtml } from '../sanitizer/sanitizeAnnotationHtml';

/** Marks the update that loads a note: never undone, never reported as a change. */
export const LOAD_TAG = 'lmf-note-load';

const isBlock = (node: LexicalNode) => ($isElementNode(node) || $isDecoratorNode(node)) && !node.isInline();

/** Block nodes stay under the root; each run of loose text or inline nodes between them gets a paragraph. */
export function $wrapLooseRuns(nodes: readonly LexicalNode[]): LexicalNode[] {
  const blocks: LexicalNode[] = [];
  let paragraph: ParagraphNode | null = null;
  for (const node of nodes) {
    if (isBlock(node)) {
      blocks.push(node);
      paragraph = null;
      continue;
    }
    if (!paragraph) {
      paragraph = $createParagraphNode();
      blocks.push(paragraph);
    }
    paragraph.append(node);
  }
  return blocks;
}

export function loadHtmlIntoEditor(editor: LexicalEditor, html: string | null | undefined): void {
  const clean = sanitizeAnnotationHtml(convertLegacyEmoticons(html ?? ''));
  editor.update(
    () => {
      const root = $getRoot();
      root.clear();
      if (clean.trim() !== '') {
        const dom = new DOMParser().parseFromString(clean, 'text/html');
        root.append(...$wrapLooseRuns($generateNodesFromDOM(editor, dom)));
      }
      if (root.isEmpty()) root.append($createParagraphNode());
    },
    { tag: [HISTORIC_TAG, LOAD_TAG], discrete: true },
  );
}

export function exportEditorHtml(editor: LexicalEditor): string {
  return editor.read(() => $generateHtmlFromNodes(editor, null));
}

/** Pasted HTML without its fonts and sizes (the editor's own apply), and passed through the sanitiser. */
export function cleanPastedHtml(html: string): string {
  const document = new DOMParser().parseFromString(sanitizeAnnotationHtml(html), 'text/html');
  for (const element of Array.from(document.body.querySelectorAll<HTMLElement>('[style]'))) {
    const kept = styleDeclarations(element.getAttribute('style') ?? '').filter(({ property }) => property !== 'font-family' && property !== 'font-size');
    if (kept.length) element.setAttribute('style', joinDeclarations(kept));
    else element.removeAttribute('style');
  }
  return document.body.innerHTML;
}

/** Decides, for each exported change, whether the form hears of it. */
export function changeReporter(report: (html: string) => void): (html: string, tags: ReadonlySet<string>) => void {
  let loadSeen = false;
  let last: string | undefined;
  return (html, tags) => {
    if (tags.has(LOAD_TAG) && !loadSeen) {
      loadSeen = true;
      last = html;
      return;
    }
    if (html === last) return;
    last = html;
    report(html);
  };
}
