// The open book's threads from the store. Every page's markers and strip read them, so they are built
// once per change of the annotations or the comments (comments grouped by subject in one pass) and each
// page takes its share by page number.
import { createSelector } from '@reduxjs/toolkit';
import type { Annotation, Comment } from '@lumenleaf/data';
import { annotationsSelectors, commentsSelectors } from '@lumenleaf/state';
import { useReaderSelector } from '../store/hooks';
import { bookItems, bookThreads, commentsBySubject, type Thread } from './threads';

export type BookThread = Thread<Annotation, Comment>;

const NONE: readonly BookThread[] = [];

const byPage = (threads: readonly BookThread[]): ReadonlyMap<number, BookThread[]> => {
  const pages = new Map<number, BookThread[]>();
  for (const thread of threads) {
    let page = pages.get(thread.pageNumber);
    if (!page) pages.set(thread.pageNumber, (page = []));
    page.push(thread);
  }
  return pages;
};

export const selectCommentsBySubject = createSelector([commentsSelectors.getComments], (comments) => commentsBySubject(comments));

const selectNotedThreads = createSelector([annotationsSelectors.getAnnotationsByBook, selectCommentsBySubject], (annotations, comments) => bookThreads(annotations, comments, false));
const selectEveryThread = createSelector([annotationsSelectors.getAnnotationsByBook, selectCommentsBySubject], (annotations, comments) => bookThreads(annotations, comments, true));
const selectItems = createSelector([annotationsSelectors.getAnnotationsByBook, selectCommentsBySubject], (annotations, comments) => bookItems(annotations, comments));

const selectNotedByPage = createSelector([selectNotedThreads], byPage);
const selectEveryByPage = createSelector([selectEveryThread], byPage);
const selectItemsByPage = createSelector([selectItems], byPage);

/** The book's highlight threads in reading order; without `everyHighlight` only those with a note or comments. */
export function useBookThreads(everyHighlight: boolean): readonly BookThread[] {
  return useReaderSelector(everyHighlight ? selectEveryThread : selectNotedThreads);
}

/** One page's highlight threads, ordered by their tops. */
export function usePageThreads(pageNumber: number, everyHighlight: boolean): readonly BookThread[] {
  return useReaderSelector((state) => (everyHighlight ? selectEveryByPage : selectNotedByPage)(state).get(pageNumber) ?? NONE);
}

/** One page's items as threads, ordered by their tops. */
export function usePageItems(pageNumber: number): readonly BookThread[] {
  return useReaderSelector((state) => selectItemsByPage(state).get(pageNumber) ?? NONE);
}
