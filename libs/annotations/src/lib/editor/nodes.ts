// The rich note editor's nodes. Its text node keeps the inline style HTML gives the text around it, so
// a colour or size written by another client survives being loaded; content with no node here (images,
// frames, line heights) is left out of the editor, and so lost only when a note is edited and saved.
import { AutoLinkNode, LinkNode } from '@lexical/link';
import { ListItemNode, ListNode } from '@lexical/list';
import { HorizontalRuleNode } from '@lexical/react/LexicalHorizontalRuleNode';
import { HeadingNode, QuoteNode } from '@lexical/rich-text';
import { TableCellNode, TableNode, TableRowNode } from '@lexical/table';
import { innermostElement, styledTextImportDOM } from '@lumenleaf/common/editor';
import { TextNode, type DOMExportOutput, type Klass, type LexicalEditor, type LexicalNode, type LexicalNodeReplacement } from 'lexical';

export class NoteTextNode extends TextNode {
  override $config() {
    return this.config('note-text', {
      extends: TextNode,
      importDOM: styledTextImportDOM(),
    });
  }

  override exportDOM(editor: LexicalEditor): DOMExportOutput {
    const output = super.exportDOM(editor);
    const style = this.getStyle();
    if (style && output.element instanceof HTMLElement) innermostElement(output.element).setAttribute('style', style);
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
