// What the note toolbar shows for the caret, and its fixed choices.
import { $isLinkNode } from '@lexical/link';
import { $isListNode, ListNode } from '@lexical/list';
import { $getSelectionStyleValueForProperty } from '@lexical/selection';
import { $findMatchingParent, $getNearestNodeOfType } from '@lexical/utils';
import { $getSelection, $isElementNode, $isRangeSelection, $isRootOrShadowRoot, type LexicalNode } from 'lexical';

export const TEXT_COLOURS = [
  { label: 'Default', value: '#000000' },
  { label: 'Red', value: '#ef4444' },
  { label: 'Blue', value: '#3b82f6' },
  { label: 'Green', value: '#22c55e' },
  { label: 'Purple', value: '#a855f7' },
  { label: 'Orange', value: '#f97316' },
  { label: 'Gray', value: '#6b7280' },
] as const;

export const FONT_SIZES = [14, 16, 18, 20, 24, 28, 32, 36, 48, 60, 72, 96] as const;

export interface NoteToolbarState {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strikethrough: boolean;
  alignment: 'left' | 'center' | 'right';
  list: 'bullet' | 'number' | null;
  inLink: boolean;
  colour: string;
  fontSize: number;
}

export const EMPTY_STATE: NoteToolbarState = {
  bold: false,
  italic: false,
  underline: false,
  strikethrough: false,
  alignment: 'left',
  list: null,
  inLink: false,
  colour: TEXT_COLOURS[0].value,
  fontSize: 16,
};

/** A colour not in the list shows Default, a size not in the list 16. */
export function shownColour(value: string): string {
  const known = TEXT_COLOURS.find((colour) => colour.value === value.trim().toLowerCase());
  return known ? known.value : TEXT_COLOURS[0].value;
}
export function shownFontSize(value: string): number {
  const size = Number.parseFloat(value);
  return /^\s*\d+(\.\d+)?px\s*$/.test(value) && FONT_SIZES.includes(size as never) ? size : 16;
}

const topBlock = (node: LexicalNode) =>
  $isRootOrShadowRoot(node.getParent()) ? node : $findMatchingParent(node, (candidate) => $isRootOrShadowRoot(candidate.getParent()));

/** Call inside a read. */
export function $noteToolbarState(): NoteToolbarState {
  const selection = $getSelection();
  if (!$isRangeSelection(selection)) return EMPTY_STATE;
  const anchor = selection.anchor.getNode();
  const block = topBlock(anchor);
  const format = $isElementNode(block) ? block.getFormatType() : '';
  const list = $getNearestNodeOfType(anchor, ListNode);
  return {
    bold: selection.hasFormat('bold'),
    italic: selection.hasFormat('italic'),
    underline: selection.hasFormat('underline'),
    strikethrough: selection.hasFormat('strikethrough'),
    alignment: format === 'center' || format === 'right' ? format : 'left',
    list: $isListNode(list) ? (list.getListType() === 'number' ? 'number' : 'bullet') : null,
    inLink: $findMatchingParent(anchor, $isLinkNode) !== null,
    colour: shownColour($getSelectionStyleValueForProperty(selection, 'color', '')),
    fontSize: shownFontSize($getSelectionStyleValueForProperty(selection, 'font-size', '')),
  };
}

/** Only these schemes become links: no script or data address can be made one. */
export function linkTarget(text: string): string | undefined {
  const address = text.trim();
  return /^(?:https?:\/\/|mailto:|tel:)/i.test(address) ? address : undefined;
}
