// The rich note editor's nodes. Its text node keeps the inline style HTML gives the text around it, so
// a colour or size written by another client survives being loaded; content with no node here (images,
// frames, line heights) is left out of the editor, and so lost only when a note is edited and saved.
import { AutoLinkNode, LinkNode } from '@lexical/link';
import { ListItemNode, ListNode } from '@lexical/list';
import { HorizontalRuleNode } from '@lexical/react/LexicalHorizontalRuleNode';
import { HeadingNode, QuoteNode } from '@lexical/rich-text';
import { TableCellNode, TableNode, TableRowNode } from '@lexical/table';
import { styleDeclarations } from '@lumenleaf/common';
import {
  TextNode,
  type DOMConversion,
  type DOMConversionMap,
  type DOMConversionOutput,
  type DOMExportOutput,
  type Klass,
  type LexicalEditor,
  type LexicalNode,
  type LexicalNodeReplacement,
} from 'lexical';

const PASSED_PROPERTIES = ['background-color', 'color', 'font-family', 'font-weight', 'font-size', 'text-decoration'];
const STYLED_TAGS = ['code', 'em', 'span', 'strong', 'sub', 'sup'] as const;

function passedStyle(element: HTMLElement): string {
  const declared = new Map(styleDeclarations(element.getAttribute('style') ?? '').map(({ property, text }) => [property, text.slice(text.indexOf(':') + 1).trim()]));
  return PASSED_PROPERTIES.filter((property) => declared.get(property)).map((property) => `${property}: ${declared.get(property)}`).join('; ');
}

const textConversions = (): DOMConversionMap => (TextNode as unknown as { importDOM?: () => DOMConversionMap | null }).importDOM?.() ?? {};

function passingStyle(tag: (typeof STYLED_TAGS)[number]): (node: HTMLElement) => DOMConversion | null {
  return (node) => {
    const original = textConversions()[tag]?.(node);
    return {
      priority: 1,
      conversion: (element: HTMLElement): DOMConversionOutput | null => {
        const output = original?.conversion(element) ?? { node: null };
        const style = passedStyle(element);
        if (!style) return output;
        const forChild = output.forChild;
        return {
          ...output,
          forChild: (child: LexicalNode, parent) => {
            const converted = forChild ? forChild(child, parent) : child;
            if (!(converted instanceof TextNode)) return converted;
            const own = converted.getStyle();
            return converted.setStyle(own ? `${style}; ${own}` : style);
          },
        };
      },
    };
  };
}

export class NoteTextNode extends TextNode {
  override $config() {
    return this.config('note-text', {
      extends: TextNode,
      importDOM: Object.fromEntries(STYLED_TAGS.map((tag) => [tag, passingStyle(tag)])) as DOMConversionMap,
    });
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    const output = super.exportDOM(editor);
    const style = this.getStyle();
    if (style && output.element instanceof HTMLElement) {
      let inner = output.element;
      while (inner.firstElementChild instanceof HTMLElement) inner = inner.firstElementChild;
      inner.setAttribute('style', style);
    }
    return output;
  }

  override isSimpleText(): boolean {
    return this.__type === 'note-text' && this.__mode === 0;
  }
}

export const richTextNodes: ReadonlyArray<Klass<LexicalNode> | LexicalNodeReplacement> = [
  TextNode,
  NoteTextNode,
  { replace: TextNode, with: (node: TextNode) => new NoteTextNode(node.__text), withKlass: NoteTextNode },
  HeadingNode,
  QuoteNode,
  ListNode,
  ListItemNode,
  TableNode,
  TableRowNode,
  TableCellNode,
  LinkNode,
  AutoLinkNode,
  HorizontalRuleNode,
];
