// Every node kind the assessments' editor holds, in the form an editor's configuration takes them.
import { CodeHighlightNode, CodeNode } from '@lexical/code';
import { AutoLinkNode, LinkNode } from '@lexical/link';
import { ListItemNode, ListNode } from '@lexical/list';
import { HeadingNode, QuoteNode } from '@lexical/rich-text';
import { TableCellNode, TableNode, TableRowNode } from '@lexical/table';
import { TextNode, type Klass, type LexicalNode, type LexicalNodeReplacement } from 'lexical';
import { CustomListItemNode, CustomListNode, customListReplacements } from './CustomListNode';
import { ExtendedTextNode, extendedTextReplacement } from './ExtendedTextNode';

export const EDITOR_NODES: ReadonlyArray<Klass<LexicalNode> | LexicalNodeReplacement> = [
  TextNode,
  ExtendedTextNode,
  extendedTextReplacement,
  HeadingNode,
  QuoteNode,
  CodeNode,
  CodeHighlightNode,
  LinkNode,
  AutoLinkNode,
  TableNode,
  TableRowNode,
  TableCellNode,
  ListNode,
  ListItemNode,
  CustomListNode,
  CustomListItemNode,
  ...customListReplacements,
];

export * from './CustomListNode';
export * from './ExtendedTextNode';
export * from './listStyles';
