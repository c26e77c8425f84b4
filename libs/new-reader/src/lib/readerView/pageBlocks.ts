// A PDF page's text rebuilt into headings and paragraphs from the engine's text items: items into lines,
// small capitals set straight, page numbers and running headers left out, lines into blocks by size,
// spacing, indents and columns, drop capitals put back, and paragraphs broken around a caption joined.
import { addedRun, blockText, carriesOn, endsSentence, joinRuns, type BlockKind, type ReaderBlock, type ReaderRun } from './readerText';

/** What reader view reads of a PDF text item: text, transform [a b c d x y] (baseline origin, y up), width, height, end-of-line flag. */
export interface PdfTextItem {
  str: string;
  transform: number[];
  width: number;
  height: number;
  hasEOL?: boolean;
}

interface Line {
  x: number;
  y: number;
  right: number;
  size: number;
  runs: ReaderRun[];
}

const itemSize = (item: PdfTextItem) => Math.hypot(item.transform[2] ?? 0, item.transform[3] ?? 0) || item.height || 0;
const lineText = (line: Line) => line.runs.map((run) => run.text).join('');

/** Lines in the engine's order: an item joins the line it is level with, unless the one before ended a line. */
function linesOf(items: readonly PdfTextItem[]): Line[] {
  const lines: Line[] = [];
  let line: Line | undefined;
  let endedLine = false;
  items.forEach((item, index) => {
    const ended = endedLine;
    endedLine = Boolean(item.hasEOL);
    if (!item.str) return;
    const size = itemSize(item);
    const x = item.transform[4] ?? 0;
    const y = item.transform[5] ?? 0;
    if (line && !ended && Math.abs(y - line.y) <= Math.max(size, line.size) / 2) {
      const gap = x - line.right;
      if (gap > 0.15 * size && !/\s$/.test(lineText(line)) && !/^\s/.test(item.str)) line.runs.push(addedRun(' '));
    } else {
      line = { x, y, right: x, size: 0, runs: [] };
      lines.push(line);
    }
    line.runs.push({ text: item.str, item: index, start: 0, end: item.str.length });
    line.right = Math.max(line.right, x + item.width);
    line.size = Math.max(line.size, size);
  });
  return lines.filter((kept) => lineText(kept).trim() !== '');
}

const isLetter = (ch: string) => /[A-Za-z]/.test(ch);

/**
 * Small capitals set as two sizes of letters come out in scrambled case ("reCord", "REcord"). A word whose
 * letters come from more than one item and that reads so is put in capitals, character for character.
 */
function straightenSmallCapitals(line: Line): void {
  type Letter = { run: number; index: number; ch: string };
  const flush = (word: Letter[]) => {
    if (word.length < 2 || new Set(word.map((letter) => line.runs[letter.run]!.item)).size < 2) return;
    const text = word.map((letter) => letter.ch).join('');
    const stem = text.endsWith('s') ? text.slice(0, -1) : text;
    if (!/[a-z][A-Z]/.test(text) && !/[A-Z]{2,}[a-z]/.test(stem)) return;
    for (const letter of word) {
      const run = line.runs[letter.run]!;
      run.text = run.text.slice(0, letter.index) + letter.ch.toUpperCase() + run.text.slice(letter.index + 1);
    }
  };
  let word: Letter[] = [];
  line.runs.forEach((run, runIndex) => {
    if (run.item < 0) {
      flush(word);
      word = [];
      return;
    }
    for (let index = 0; index < run.text.length; index++) {
      const ch = run.text[index]!;
      if (isLetter(ch)) word.push({ run: runIndex, index, ch });
      else {
        flush(word);
        word = [];
      }
    }
  });
  flush(word);
}

const ROMAN = /^m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})$/i;
const DASHED_NUMBER = /^\p{Pd}\s*\d+\s*\p{Pd}$/u;

/** Whether a margin line is a page number: the page's label, a number or roman numeral (after "page"), or a number between dashes. */
export function isPageNumber(text: string, label: string): boolean {
  const trimmed = text.trim();
  if (!trimmed) return false;
  if (label && trimmed === label.trim()) return true;
  const bare = trimmed.replace(/^page\s*/i, '');
  if (/^\d+$/.test(bare)) return true;
  if (bare && ROMAN.test(bare)) return true;
  return DASHED_NUMBER.test(trimmed);
}

/** A margin line's key for matching running headers and footers across pages: numbers stand as "#". */
export const furnitureKey = (text: string): string => text.trim().replace(/\s+/g, ' ').replace(/\d+/g, '#').toLowerCase();

const inMargin = (line: Line, pageHeight: number) => line.y > 0.9 * pageHeight || line.y < 0.1 * pageHeight;

/** The keys of a page's margin lines, for its neighbours' running-header test. */
export function marginKeys(items: readonly PdfTextItem[], pageHeight: number): Set<string> {
  const keys = new Set<string>();
  for (const line of linesOf(items)) {
    straightenSmallCapitals(line);
    if (inMargin(line, pageHeight)) keys.add(furnitureKey(lineText(line)));
  }
  return keys;
}

/** The smallest size at which the lines' running weight (their text's length) reaches half of all. */
function bodySizeOf(lines: readonly Line[]): number {
  const weighed = lines.map((line) => ({ size: line.size, weight: lineText(line).trim().length })).sort((a, b) => a.size - b.size);
  const total = weighed.reduce((sum, entry) => sum + entry.weight, 0);
  let running = 0;
  for (const entry of weighed) {
    running += entry.weight;
    if (running >= total / 2) return entry.size;
  }
  return weighed[weighed.length - 1]?.size ?? 0;
}

interface Building {
  kind: BlockKind;
  runs: ReaderRun[];
  left: number;
}

/**
 * The page's blocks. `repeatedKeys` are the furniture keys of the neighbouring pages' margin lines: a
 * margin line with one of them is a running header or footer.
 */
export function pageBlocks(items: readonly PdfTextItem[], page: number, pageHeight: number, label: string, repeatedKeys: ReadonlySet<string>): ReaderBlock[] {
  const lines = linesOf(items).filter((line) => {
    straightenSmallCapitals(line);
    if (!inMargin(line, pageHeight)) return true;
    const text = lineText(line);
    return !isPageNumber(text, label) && !repeatedKeys.has(furnitureKey(text));
  });
  if (!lines.length) return [];

  const body = bodySizeOf(lines);
  const isHeading = (line: Line) => line.size > 1.2 * body;
  const distances: number[] = [];
  for (let index = 1; index < lines.length; index++) {
    const previous = lines[index - 1]!;
    const line = lines[index]!;
    const distance = previous.y - line.y;
    if (!isHeading(previous) && !isHeading(line) && distance > 0 && distance < 3 * body) distances.push(distance);
  }
  distances.sort((a, b) => a - b);
  const lineGap = distances.length ? distances[Math.floor(distances.length / 2)]! : 1.2 * body;
  const columnRight = Math.max(...lines.map((line) => line.right));

  const built: Building[] = [];
  let block: Building | undefined;
  lines.forEach((line, index) => {
    const kind: BlockKind = isHeading(line) ? 'heading' : 'paragraph';
    const previous = lines[index - 1];
    const spacing = kind === 'heading' ? Math.max(lineGap, 1.3 * line.size) : lineGap;
    const startsNew =
      !block ||
      !previous ||
      kind !== block.kind ||
      previous.y - line.y > 1.4 * spacing ||
      line.y - previous.y > body ||
      (kind === 'paragraph' && line.x - block.left > 0.8 * body && columnRight - previous.right > 2 * body);
    if (startsNew || !block) {
      block = { kind, runs: line.runs.slice(), left: line.x };
      built.push(block);
      return;
    }
    const last = block.runs[block.runs.length - 1]!;
    if (/\p{L}-$/u.test(last.text) && last.item >= 0 && /^\p{Ll}/u.test(lineText(line))) {
      block.runs[block.runs.length - 1] = { ...last, text: last.text.slice(0, -1), end: last.end - 1 };
      block.runs.push(...line.runs);
    } else {
      block.runs = joinRuns(block.runs, line.runs, 'space');
    }
    block.left = Math.min(block.left, line.x);
  });

  const blocks: ReaderBlock[] = joinDropCapitals(built.map(({ kind, runs }) => ({ page, kind, runs })));
  return joinBrokenParagraphs(blocks);
}

/** A lone capital followed by a paragraph starting in lower case is that paragraph's first letter. */
function joinDropCapitals(blocks: ReaderBlock[]): ReaderBlock[] {
  const joined: ReaderBlock[] = [];
  for (let index = 0; index < blocks.length; index++) {
    const block = blocks[index]!;
    const next = blocks[index + 1];
    const capital = blockText(block).trim();
    if (/^[A-Z]$/.test(capital) && next?.kind === 'paragraph' && /^\s*\p{Ll}/u.test(blockText(next))) {
      joined.push({ ...next, runs: [...trimRuns(block.runs), ...trimRunsStart(next.runs)] });
      index++;
    } else {
      joined.push(block);
    }
  }
  return joined;
}

function trimRunsStart(runs: readonly ReaderRun[]): ReaderRun[] {
  const kept = runs.slice();
  while (kept.length && !kept[0]!.text.trim()) kept.shift();
  const first = kept[0];
  if (first) {
    const cut = first.text.length - first.text.trimStart().length;
    kept[0] = { ...first, text: first.text.slice(cut), start: first.item >= 0 ? first.start + cut : first.start };
  }
  return kept;
}

function trimRuns(runs: readonly ReaderRun[]): ReaderRun[] {
  const kept = trimRunsStart(runs);
  while (kept.length && !kept[kept.length - 1]!.text.trim()) kept.pop();
  const last = kept[kept.length - 1];
  if (last) {
    const text = last.text.trimEnd();
    kept[kept.length - 1] = { ...last, text, end: last.item >= 0 ? last.start + text.length : last.end };
  }
  return kept;
}

/** The longest block a paragraph may step over (a caption, a byline) to find its continuation. */
export const STEP_OVER_CHARACTERS = 120;

/** A paragraph broken by a caption or a byline is joined with its continuation; the blocks stepped over follow it. */
function joinBrokenParagraphs(blocks: ReaderBlock[]): ReaderBlock[] {
  const list = blocks.slice();
  for (let index = 0; index < list.length; index++) {
    let paragraph = list[index]!;
    if (paragraph.kind !== 'paragraph') continue;
    for (;;) {
      let joinedAt = -1;
      for (let step = 1; step <= 3 && index + step < list.length; step++) {
        if (step > 1) {
          if (endsSentence(blockText(paragraph))) break;
          if (blockText(list[index + step - 1]!).trim().length > STEP_OVER_CHARACTERS) break;
        }
        const candidate = list[index + step]!;
        const join = carriesOn(paragraph, candidate, false);
        if (join) {
          paragraph = { ...paragraph, runs: joinRuns(paragraph.runs, candidate.runs, join) };
          joinedAt = index + step;
          break;
        }
      }
      if (joinedAt < 0) break;
      list.splice(joinedAt, 1);
      list[index] = paragraph;
    }
  }
  return list;
}
