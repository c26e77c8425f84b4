// The selection in a column, for its translation card: followed through selection changes and read once
// it has settled, when it starts inside the column's text (the last one's card goes as it changes). It
// gives the trimmed text, the blocks it touches, whether it is a passage, and the sentence it starts in.
import * as React from 'react';
import { blockText } from '../blockText';
import { wholeSentence } from '../speech/sentences';
import { isPassage, SELECTION_SETTLE_MS } from './selectionCard';

export interface ColumnSelection {
  text: string;
  /** Keys of the blocks it touches. */
  blockKeys: string[];
  passage: boolean;
  /** The sentence it starts in, else the text itself. */
  sentence: string;
  range: Range;
}

/** The sentence of `block` that the point starts in, by the column's language. */
function sentenceAt(block: Element, node: Node, offset: number, lang: string): string | undefined {
  const text = blockText(block);
  const at = text.offsetOf(node, offset);
  if (at === undefined) return undefined;
  const { sentence } = wholeSentence(text.text, { start: at, end: at }, lang);
  return text.text.slice(sentence.start, sentence.end) || undefined;
}

function readSelection(flow: HTMLElement, lang: string): ColumnSelection | undefined {
  const selection = flow.ownerDocument.getSelection();
  if (!selection || selection.rangeCount === 0 || selection.isCollapsed) return undefined;
  const range = selection.getRangeAt(0);
  if (!flow.contains(range.startContainer)) return undefined;
  const text = selection.toString().trim();
  if (!text) return undefined;
  const blocks = [...flow.querySelectorAll('[data-block]')].filter((block) => range.intersectsNode(block));
  const start = range.startContainer;
  const startBlock = (start instanceof Element ? start : start.parentElement)?.closest('[data-block]');
  const sentence = startBlock && flow.contains(startBlock) ? sentenceAt(startBlock, start, range.startOffset, lang) : undefined;
  return { text, blockKeys: blocks.map((block) => block.getAttribute('data-block')!), passage: isPassage(text), sentence: sentence ?? text, range: range.cloneRange() };
}

export function useColumnSelection(flow: HTMLElement | null, lang: string, enabled: boolean): { selection?: ColumnSelection; clear(): void } {
  const [selection, setSelection] = React.useState<ColumnSelection>();
  React.useEffect(() => {
    setSelection(undefined);
    if (!flow || !enabled) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    // The card of a selection being changed goes at once, so that a new drag never runs over it.
    const changed = () => {
      setSelection(undefined);
      clearTimeout(timer);
      timer = setTimeout(() => setSelection(readSelection(flow, lang)), SELECTION_SETTLE_MS);
    };
    const document = flow.ownerDocument;
    document.addEventListener('selectionchange', changed);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('selectionchange', changed);
    };
  }, [flow, lang, enabled]);
  const clear = React.useCallback(() => {
    window.getSelection()?.removeAllRanges();
    setSelection(undefined);
  }, []);
  return { selection, clear };
}
