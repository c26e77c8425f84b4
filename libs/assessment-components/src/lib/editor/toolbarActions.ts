// What the toolbar reads from the selection and what its controls do to the document.
import { $isLinkNode, TOGGLE_LINK_COMMAND } from '@lexical/link';
import { $insertList, $isListNode, $removeList, type ListNode } from '@lexical/list';
import { $patchStyleText } from '@lexical/selection';
import { $findTableNode, $isTableNode, INSERT_TABLE_COMMAND } from '@lexical/table';
import { $findMatchingParent, $getNearestNodeOfType } from '@lexical/utils';
import {
  $getSelection,
  $isElementNode,
  $isRangeSelection,
  $isRootOrShadowRoot,
  $isTextNode,
  type ElementFormatType,
  type LexicalEditor,
  type LexicalNode,
  type TextFormatType,
} from 'lexical';
import { colourNameOf, linkAddress, sizeNameOf } from './formatting';
import { $listStyleOf, $setListStyle, CustomListNode, frameworkListType, type ListStyle } from './nodes';

export interface ToolbarState {
  formats: Record<'bold' | 'italic' | 'underline' | 'strikethrough', boolean>;
  alignment: 'left' | 'center' | 'right';
  listStyle: ListStyle | null;
  inLink: boolean;
  colourName: string;
  sizeName: string;
}

export const EMPTY_TOOLBAR_STATE: ToolbarState = {
  formats: { bold: false, italic: false, underline: false, strikethrough: false },
  alignment: 'left',
  listStyle: null,
  inLink: false,
  colourName: 'Default',
  sizeName: 'Normal',
};

const topLevelBlock = (node: LexicalNode): LexicalNode | null =>
  $isRootOrShadowRoot(node.getParent()) ? node : $findMatchingParent(node, (candidate) => $isRootOrShadowRoot(candidate.getParent()));

function $listAround(node: LexicalNode): ListNode | null {
  return $getNearestNodeOfType(node, CustomListNode);
}

/** Call inside a read. */
export function $readToolbarState(): ToolbarState {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return EMPTY_TOOLBAR_STATE;
  const anchor = selection.anchor.getNode();
  const block = topLevelBlock(anchor);
  const format: ElementFormatType = $isElementNode(block) ? block.getFormatType() : '';
  const list = $listAround(anchor);
  const textStyles = [selection.anchor.getNode(), selection.focus.getNode()].filter($isTextNode).map((node) => node.getStyle());
  return {
    formats: {
      bold: selection.hasFormat('bold'),
      italic: selection.hasFormat('italic'),
      underline: selection.hasFormat('underline'),
      strikethrough: selection.hasFormat('strikethrough'),
    },
    alignment: format === 'center' || format === 'right' ? format : 'left',
    listStyle: list ? $listStyleOf(list) : null,
    inLink: $findMatchingParent(anchor, $isLinkNode) !== null,
    colourName: colourNameOf(textStyles.length ? textStyles : [selection.style]),
    sizeName: sizeNameOf(textStyles.length ? textStyles : [selection.style]),
  };
}

/** Bullet and numbered lists: the same style again removes the list, another changes its type. */
export function toggleListStyle(editor: LexicalEditor, style: ListStyle): void {
  editor.update(() => {
    const selection = $getSelection();
    if (!$isRangeSelection(selection)) return;
    const list = $listAround(selection.anchor.getNode());
    if (list && $listStyleOf(list) === style) {
      $removeList();
      return;
    }
    if (list) {
      $setListStyle(list, style);
      return;
    }
    $insertList(frameworkListType(style));
    const after = $getSelection();
    const made = $isRangeSelection(after) ? $listAround(after.anchor.getNode()) : null;
    if (made) $setListStyle(made, style);
  });
}

export function setTextStyle(editor: LexicalEditor, property: 'color' | 'font-size', value: string): void {
  editor.update(() => {
    const selection = $getSelection();
    if (selection) $patchStyleText(selection, { [property]: value });
  });
}

export const NEW_TABLE_COLUMN_WIDTH = 400;

/** Three columns by five rows, no header row, each column 400 px wide. */
export function insertTable(editor: LexicalEditor): void {
  editor.update(() => {
    editor.dispatchCommand(INSERT_TABLE_COMMAND, { columns: '3', rows: '5', includeHeaders: false });
    const selection = $getSelection();
    const table = $isRangeSelection(selection) ? $findTableNode(selection.anchor.getNode()) : null;
    if ($isTableNode(table) && !table.getColWidths()) table.setColWidths([NEW_TABLE_COLUMN_WIDTH, NEW_TABLE_COLUMN_WIDTH, NEW_TABLE_COLUMN_WIDTH]);
  });
}

export const LINK_PROMPT = 'Enter the URL for the link:';

/** Inside a link the button takes it away; otherwise the answer to the prompt becomes one, when it may. */
export function toggleLink(editor: LexicalEditor, inLink: boolean, ask: (question: string) => string | null = (question) => window.prompt(question)): void {
  if (inLink) {
    editor.dispatchCommand(TOGGLE_LINK_COMMAND, null);
    return;
  }
  const address = linkAddress(ask(LINK_PROMPT));
  if (address) editor.dispatchCommand(TOGGLE_LINK_COMMAND, address);
}

/** Every selected text loses its formats and style, every block its alignment and style, every link its address. */
export function clearFormatting(editor: LexicalEditor): void {
  editor.update(() => {
    const selection = $getSelection();
    if (!$isRangeSelection(selection)) return;
    for (const node of selection.getNodes()) {
      if ($isTextNode(node)) {
        for (const format of ['bold', 'italic', 'underline', 'strikethrough', 'code', 'subscript', 'superscript', 'highlight'] as TextFormatType[]) {
          if (node.hasFormat(format)) node.toggleFormat(format);
        }
        node.setStyle('');
      }
      const link = $findMatchingParent(node, $isLinkNode);
      if ($isLinkNode(link)) {
        for (const child of link.getChildren()) link.insertBefore(child);
        link.remove();
      }
      const block = topLevelBlock(node);
      if ($isElementNode(block) && !$isListNode(block)) {
        block.setFormat('left');
        block.setStyle('');
      }
    }
    selection.setStyle('');
    selection.setFormat(0);
  });
}


