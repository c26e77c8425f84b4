// The Notebook's list: every highlight and item of the book by page, each with its comments, and the
// search over quotes, notes, names and comments. Entries are built once per change of the notes; the
// search and the filter run over the built entries.
import type { CfiCompare } from '../epub/epubPages';
import { ITEM_TYPES, itemLabel } from './threadRules';
import type { Thread, ThreadAnnotation, ThreadComment } from './threads';

export interface NotebookAnnotation extends ThreadAnnotation {
  author?: string;
  selectedText?: string;
  color?: string;
  created?: string;
  version?: string | null;
}

export interface NotebookComment extends ThreadComment {
  authorId?: string;
  text?: string;
}

export interface NotebookEntry {
  kind: 'highlight' | 'enhanced';
  pageNumber: number;
  annotation: NotebookAnnotation;
  comments: NotebookComment[];
  /** Lower case: what the search looks in. */
  searchText: string;
}

/** The annotation types drawn on pages, as the Notebook lists them. */
export const ENHANCED_TYPES = ITEM_TYPES;

const ENHANCED: ReadonlySet<string> = new Set(ENHANCED_TYPES);

/** The items the Notebook lists beside the highlights: none in an EPUB; publishers' notes only for the book's publishers. */
export function notebookItems<A extends NotebookAnnotation & { options?: { type?: unknown } | null }>(annotations: readonly A[], epub: boolean, publisher: boolean): A[] {
  if (epub) return [];
  return annotations.filter((annotation) => ENHANCED.has(annotation.type ?? '') && (publisher || annotation.options?.type !== 'Publisher'));
}

/** Names as the Notebook shows them: "You", else first and last name, else "Cloud member". */
export type NameOf = (userId: string | undefined) => string;

function plainWords(text: string): string {
  return text
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

/** An item's words: its note or, failing that, its text, as plain words. */
export function enhancedWords(annotation: NotebookAnnotation): string {
  const text = (annotation.data as { text?: unknown } | null | undefined)?.text;
  const words = [annotation.text, text].find((value): value is string => typeof value === 'string' && value.trim() !== '');
  return words ? plainWords(words) : '';
}

/** An item's label by its kind only: a text box is "Text box" whatever it says. */
export const kindLabel = (annotation: NotebookAnnotation): string => itemLabel({ type: annotation.type, data: annotation.type === 'OverlayText' ? {} : annotation.data });

function searchTextOf(kind: NotebookEntry['kind'], annotation: NotebookAnnotation, comments: readonly NotebookComment[], nameOf: NameOf): string {
  const parts = [annotation.selectedText ?? ''];
  if (kind === 'enhanced') parts.push(enhancedWords(annotation), kindLabel(annotation));
  else parts.push(annotation.text ?? '');
  parts.push(nameOf(annotation.author), ...comments.map((comment) => comment.text ?? ''));
  return parts.join(' ').toLowerCase();
}

const pageOf = (annotation: NotebookAnnotation): number => {
  const page = Number((annotation.location as { pageNumber?: unknown } | null | undefined)?.pageNumber);
  return Number.isFinite(page) ? page : 0;
};

/** An EPUB's highlights as threads: by the page their CFI falls on now (else the stored page + 1), then in CFI order. */
export function epubThreads<A extends NotebookAnnotation, C extends ThreadComment>(
  annotations: readonly A[],
  comments: ReadonlyMap<string, C[]>,
  pageOfCfi: (cfi: string) => number | undefined,
  compare: CfiCompare,
): Thread<A, C>[] {
  const threads: (Thread<A, C> & { range: string })[] = [];
  for (const annotation of annotations) {
    const range = (annotation.location as { range?: unknown } | null | undefined)?.range;
    if (annotation.deleted || (annotation.type && annotation.type !== 'Text') || typeof range !== 'string' || !range) continue;
    const pageNumber = pageOfCfi(range) ?? pageOf(annotation) + 1;
    threads.push({ annotation, comments: comments.get(annotation.id) ?? [], pageNumber, top: 0, item: false, range });
  }
  const inCfiOrder = (a: string, b: string) => {
    try {
      return compare(a, b);
    } catch {
      return 0;
    }
  };
  return threads.sort((a, b) => a.pageNumber - b.pageNumber || inCfiOrder(a.range, b.range)).map(({ range: _range, ...thread }) => thread);
}

/** By page; within a page the highlights in reading order, then the items oldest first. */
export function notebookEntries(
  highlights: readonly Thread<NotebookAnnotation, NotebookComment>[],
  enhanced: readonly NotebookAnnotation[],
  comments: ReadonlyMap<string, NotebookComment[]>,
  nameOf: NameOf,
): NotebookEntry[] {
  const entries: (NotebookEntry & { order: number; created: string })[] = highlights.map((thread, order) => ({
    kind: 'highlight',
    pageNumber: thread.pageNumber,
    annotation: thread.annotation,
    comments: thread.comments,
    searchText: searchTextOf('highlight', thread.annotation, thread.comments, nameOf),
    order,
    created: '',
  }));
  for (const annotation of enhanced) {
    const pageNumber = pageOf(annotation);
    if (annotation.deleted || !annotation.type || annotation.type === 'Text' || pageNumber <= 0) continue;
    const own = comments.get(annotation.id) ?? [];
    entries.push({ kind: 'enhanced', pageNumber, annotation, comments: own, searchText: searchTextOf('enhanced', annotation, own, nameOf), order: Infinity, created: annotation.created ?? '' });
  }
  const kindRank = (entry: NotebookEntry) => (entry.kind === 'highlight' ? 0 : 1);
  entries.sort((a, b) => a.pageNumber - b.pageNumber || kindRank(a) - kindRank(b) || a.order - b.order || (a.created < b.created ? -1 : a.created > b.created ? 1 : 0));
  return entries.map(({ order: _order, created: _created, ...entry }) => entry);
}

/** Entries holding every word of the search, in any part. */
export function searchEntries<E extends Pick<NotebookEntry, 'searchText'>>(entries: readonly E[], search: string): E[] {
  const words = search.trim().toLowerCase().split(/\s+/).filter(Boolean);
  if (!words.length) return [...entries];
  return entries.filter((entry) => words.every((word) => entry.searchText.includes(word)));
}

/** Consecutive entries of one page, as the list's sections. */
export function pageSections<E extends Pick<NotebookEntry, 'pageNumber'>>(entries: readonly E[]): { pageNumber: number; entries: E[] }[] {
  const sections: { pageNumber: number; entries: E[] }[] = [];
  for (const entry of entries) {
    const last = sections[sections.length - 1];
    if (last && last.pageNumber === entry.pageNumber) last.entries.push(entry);
    else sections.push({ pageNumber: entry.pageNumber, entries: [entry] });
  }
  return sections;
}

/** What Mine and Shared with me would each show of the matching entries. */
export function whoCounts(entries: readonly Pick<NotebookEntry, 'annotation'>[], userId: string | undefined): { mine: number; shared: number } {
  const mine = entries.filter((entry) => entry.annotation.author === userId).length;
  return { mine, shared: entries.length - mine };
}
