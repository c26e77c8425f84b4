// A book's threads: each highlight or item on a PDF page with its comments, where it starts on its page
// and whether it is an item. The comments are grouped by subject once for the whole book, and each page
// takes its share.
import { ITEM_TYPES, ITEM_UNITS } from './threadRules';

interface Rect {
  x?: number;
  y?: number;
  top?: number;
}

export interface ThreadAnnotation {
  id: string;
  type?: string | null;
  deleted?: boolean;
  text?: string | null;
  location?: unknown;
  data?: unknown;
}

export interface ThreadComment {
  subjectType?: string;
  subjectId?: string;
  deleted?: boolean;
  created?: string;
}

export interface Thread<A extends ThreadAnnotation = ThreadAnnotation, C extends ThreadComment = ThreadComment> {
  annotation: A;
  comments: C[];
  pageNumber: number;
  /** How far down its page it starts, in CSS px at zoom 1. */
  top: number;
  item: boolean;
}

const ITEMS: ReadonlySet<string> = new Set(ITEM_TYPES);

function pageOf(annotation: ThreadAnnotation): number {
  const location = annotation.location as { pageNumber?: unknown } | null | undefined;
  const page = typeof location === 'object' && location ? Number(location.pageNumber) : NaN;
  return Number.isFinite(page) ? page : 0;
}

const rectsOf = (annotation: ThreadAnnotation): Rect[] => {
  const rects = (annotation.data as { rects?: unknown } | null | undefined)?.rects;
  return Array.isArray(rects) ? (rects as Rect[]) : [];
};
const rectOf = (annotation: ThreadAnnotation): Rect | undefined => {
  const rect = (annotation.data as { rect?: unknown } | null | undefined)?.rect;
  return rect && typeof rect === 'object' ? (rect as Rect) : undefined;
};

export const isPageItem = (annotation: ThreadAnnotation): boolean =>
  !annotation.deleted && ITEMS.has(annotation.type ?? '') && pageOf(annotation) > 0 && rectOf(annotation) !== undefined;

/** Each annotation's live comments, oldest first (by `created` as text), in one pass over the book's comments. */
export function commentsBySubject<C extends ThreadComment>(comments: readonly C[]): Map<string, C[]> {
  const bySubject = new Map<string, C[]>();
  for (const comment of comments) {
    if (comment.deleted || comment.subjectType !== 'Annotation' || !comment.subjectId) continue;
    let list = bySubject.get(comment.subjectId);
    if (!list) bySubject.set(comment.subjectId, (list = []));
    list.push(comment);
  }
  for (const list of bySubject.values()) list.sort((a, b) => ((a.created ?? '') < (b.created ?? '') ? -1 : (a.created ?? '') > (b.created ?? '') ? 1 : 0));
  return bySubject;
}

const byPlace = (a: Thread, b: Thread) => a.pageNumber - b.pageNumber || a.top - b.top;

/**
 * The book's highlight threads in reading order: live PDF highlights with rectangles and, unless every
 * highlight is asked for, a note or a comment.
 */
export function bookThreads<A extends ThreadAnnotation, C extends ThreadComment>(
  annotations: readonly A[],
  comments: ReadonlyMap<string, C[]>,
  everyHighlight: boolean,
): Thread<A, C>[] {
  const threads: Thread<A, C>[] = [];
  for (const annotation of annotations) {
    if (annotation.deleted || (annotation.type && annotation.type !== 'Text')) continue;
    const pageNumber = pageOf(annotation);
    const rects = rectsOf(annotation);
    if (pageNumber <= 0 || rects.length === 0) continue;
    const own = comments.get(annotation.id) ?? [];
    if (!everyHighlight && !(annotation.text ?? '').trim() && own.length === 0) continue;
    const top = Math.min(...rects.map((rect) => rect.top ?? rect.y ?? 0));
    threads.push({ annotation, comments: own, pageNumber, top, item: false });
  }
  return threads.sort(byPlace);
}

/** The book's items on pages as threads, in reading order. */
export function bookItems<A extends ThreadAnnotation, C extends ThreadComment>(annotations: readonly A[], comments: ReadonlyMap<string, C[]>): Thread<A, C>[] {
  return annotations
    .filter(isPageItem)
    .map((annotation) => ({ annotation, comments: comments.get(annotation.id) ?? [], pageNumber: pageOf(annotation), top: (rectOf(annotation)!.y ?? 0) * ITEM_UNITS, item: true }))
    .sort(byPlace);
}

/** One page's share of a list of threads in reading order. */
export const onPage = <T extends Thread>(threads: readonly T[], page: number): T[] => threads.filter((thread) => thread.pageNumber === page);
