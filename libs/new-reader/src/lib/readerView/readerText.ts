// The text reader view shows: runs of a PDF text item (or of text reader view added), blocks of runs on
// a page, and the rule that says whether one paragraph carries on another.

export interface ReaderRun {
  text: string;
  /** The PDF text item the run came from; -1 for added text (a joining space) and for all EPUB text. */
  item: number;
  /** The run's characters within that item. */
  start: number;
  end: number;
}

export type BlockKind = 'paragraph' | 'heading';

export interface ReaderBlock {
  page: number;
  kind: BlockKind;
  runs: ReaderRun[];
}

export type Join = 'space' | 'hyphen';

export const addedRun = (text: string): ReaderRun => ({ text, item: -1, start: 0, end: 0 });

export const runsText = (runs: readonly ReaderRun[]): string => runs.map((run) => run.text).join('');
export const blockText = (block: Pick<ReaderBlock, 'runs'>): string => runsText(block.runs);

const SENTENCE_END = /[.!?…]["'”’)\]]*$/u;
/** Whether a text ends a sentence: ".", "!", "?" or "…", then any closing quotes or brackets. */
export const endsSentence = (text: string): boolean => SENTENCE_END.test(text.trimEnd());

const LOWER_START = /^\s*\p{Ll}/u;
const HYPHEN_END = /\p{L}-$/u;
const startsLower = (text: string) => LOWER_START.test(text);

/** A paragraph this long, not ending a sentence, carries on into the next page's first paragraph. */
export const MID_SENTENCE_CHARACTERS = 200;

/**
 * Whether and how `next` carries on `previous`: a hyphen join when a word was broken across them, a space
 * join when `next` starts in lower case, and (where mid-sentence joins count, across a page break) a space
 * join after a long paragraph that stops mid-sentence.
 */
export function carriesOn(previous: Pick<ReaderBlock, 'kind' | 'runs'> | undefined, next: Pick<ReaderBlock, 'kind' | 'runs'> | undefined, midSentence: boolean): Join | undefined {
  if (!previous || !next || previous.kind !== 'paragraph' || next.kind !== 'paragraph') return undefined;
  const before = blockText(previous);
  const after = blockText(next);
  if (!before.trim() || !after.trim()) return undefined;
  const last = previous.runs[previous.runs.length - 1];
  if (HYPHEN_END.test(before.trimEnd()) && last && last.item >= 0 && /-\s*$/.test(last.text) && startsLower(after)) return 'hyphen';
  if (startsLower(after)) return 'space';
  if (midSentence && before.trim().length >= MID_SENTENCE_CHARACTERS && !endsSentence(before)) return 'space';
  return undefined;
}

/** The runs with the end hyphen (and any blanks after it) cut from the last run. */
export function cutEndHyphen(runs: readonly ReaderRun[]): ReaderRun[] {
  const copy = runs.slice();
  const last = copy[copy.length - 1];
  if (!last) return copy;
  const trimmed = last.text.replace(/\s+$/, '');
  if (!trimmed.endsWith('-')) return copy;
  const text = trimmed.slice(0, -1);
  copy[copy.length - 1] = { ...last, text, end: last.item >= 0 ? last.start + text.length : last.end };
  return copy;
}

const endsBlank = (runs: readonly ReaderRun[]) => /\s$/.test(runs[runs.length - 1]?.text ?? '');
const startsBlank = (runs: readonly ReaderRun[]) => /^\s/.test(runs[0]?.text ?? '');

/** `next` joined onto `previous` as the join says: a hyphen join drops the hyphen, a space join adds a blank where neither side has one. */
export function joinRuns(previous: readonly ReaderRun[], next: readonly ReaderRun[], join: Join): ReaderRun[] {
  if (join === 'hyphen') return [...cutEndHyphen(previous), ...next];
  const space = endsBlank(previous) || startsBlank(next) ? [] : [addedRun(' ')];
  return [...previous, ...space, ...next];
}
