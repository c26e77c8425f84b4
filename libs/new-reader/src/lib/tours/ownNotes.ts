// The signed-in user's own notes in the open book, as the tour's practice reads them.
import type { Annotation } from '@lumenleaf/data';
import type { RootState } from '@lumenleaf/state';

/** The user's notes, not deleted, of the book (of any book when its id is empty), from both of the store's lists. */
export function ownNotes(state: Pick<RootState, 'AnnotationsState'>, userId: string, bookId: string): Annotation[] {
  const { annotations, annotationsUnfiltered } = state.AnnotationsState;
  const seen = new Set<string>();
  const own: Annotation[] = [];
  for (const note of [...annotationsUnfiltered, ...annotations]) {
    if (seen.has(note.id) || note.deleted || note.author !== userId || (bookId && note.book !== bookId)) continue;
    seen.add(note.id);
    own.push(note);
  }
  return own;
}

/** When the note was made: its client's time, else the server's; NaN when neither reads as a date. */
export const noteTime = (note: Annotation) => Date.parse(note.clientCreated ?? note.created);

/** The note's page, 0 when it has none. */
export function notePage(note: Annotation): number {
  const page = note.location?.pageNumber;
  return typeof page === 'number' && page > 0 ? page : 0;
}
