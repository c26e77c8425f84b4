// Laying the loaded pages out as one run of items: page markers, pages still loading or without text,
// and headings and paragraphs, a paragraph that carries on over a page break holding one part per page.
import { carriesOn, cutEndHyphen, runsText, type BlockKind, type Join, type ReaderBlock, type ReaderRun } from './readerText';

export interface LaidPart {
  page: number;
  runs: ReaderRun[];
  /** How the part carries on from the one before. */
  join: Join;
}

export type LaidItem =
  | { kind: 'marker'; page: number }
  | { kind: 'pending'; page: number }
  | { kind: 'empty'; page: number }
  | { kind: BlockKind; key: string; parts: LaidPart[] };

export type TextItem = Extract<LaidItem, { parts: LaidPart[] }>;

export const isTextItem = (item: LaidItem): item is TextItem => item.kind === 'paragraph' || item.kind === 'heading';

/** The items of pages 1 to `pageCount`; `loaded` holds the blocks of each page loaded so far. */
export function layOut(pageCount: number, loaded: ReadonlyMap<number, readonly ReaderBlock[]>, joinsPages: boolean): LaidItem[] {
  const items: LaidItem[] = [];
  let open: TextItem | undefined;
  for (let page = 1; page <= pageCount; page++) {
    const blocks = loaded.get(page);
    if (!blocks || !blocks.length) {
      items.push({ kind: 'marker', page }, { kind: blocks ? 'empty' : 'pending', page });
      open = undefined;
      continue;
    }
    let first = 0;
    const whole = open && { kind: open.kind, runs: open.parts.flatMap((part) => part.runs) };
    const join = joinsPages && open ? carriesOn(whole, blocks[0], true) : undefined;
    if (open && join) {
      if (join === 'hyphen') {
        const before = open.parts[open.parts.length - 1]!;
        open.parts[open.parts.length - 1] = { ...before, runs: cutEndHyphen(before.runs) };
      }
      open.parts.push({ page, runs: blocks[0]!.runs, join });
      first = 1;
    } else {
      items.push({ kind: 'marker', page });
    }
    if (first === blocks.length) continue;
    for (let index = first; index < blocks.length; index++) {
      const block = blocks[index]!;
      items.push({ kind: block.kind, key: `${page}-${index}`, parts: [{ page, runs: block.runs, join: 'space' }] });
    }
    const last = items[items.length - 1]!;
    open = isTextItem(last) && last.kind === 'paragraph' ? last : undefined;
  }
  return items;
}

/** An item's text as one string: parts joined by a blank (none after a hyphen join), whitespace collapsed, trimmed. */
export function itemText(item: LaidItem): string {
  if (!isTextItem(item)) return '';
  const text = item.parts.map((part, index) => (index === 0 || part.join === 'hyphen' ? '' : ' ') + runsText(part.runs)).join('');
  return text.replace(/\s+/g, ' ').trim();
}

/** The page an item starts on. */
export const itemPage = (item: LaidItem): number => (isTextItem(item) ? item.parts[0]!.page : item.page);
