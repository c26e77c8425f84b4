// Opens the note a link names (a notification's `note`, with `comment` for a comment on it) once the
// note is in the store (a comment's opens its page's strip on the note's thread), and says so once when
// the note is no longer there to open. Whenever a note's card opens, or a thread other than the card's
// expands in a strip, the news about it is marked read, which clears it from the bell; and once the user's own
// notes or comments change, or a review decides one, the bell loads again, as the server resolves what
// those changes ended.
import * as React from 'react';
import { useLocation } from 'react-router-dom';
import { useReadNotificationsFor, useRefreshNotifications } from '@lumenleaf/notifications';
import { annotationsActions, annotationsSelectors, authSelectors, commentsSelectors } from '@lumenleaf/state';
import { useNotes } from '../notes/NotesContext';
import { jobsActions, readerActions, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { noteLinkStep, type LinkedNote } from './deepLinkRules';
import { isReaderPositionWrite } from './positionTracker';

export const NOTE_GONE = 'That note isn’t available any more. It may have been deleted or made private.';

/** The visit: the router's key of the navigation, kept across the reader's own position writes. */
function useVisit(): string {
  const location = useLocation();
  const visit = React.useRef(location.key);
  if (!isReaderPositionWrite(location.state)) visit.current = location.key;
  return visit.current;
}

export function DeepLinks() {
  const dispatch = useReaderDispatch();
  const { search } = useLocation();
  const visit = useVisit();
  const { thread, openThread } = useNotes();
  const openingVisit = React.useRef(visit).current;
  const params = new URLSearchParams(search);
  const noteId = params.get('note');
  const comment = params.get('comment');
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook);
  const loadState = useReaderSelector(annotationsSelectors.getLoadState);
  const note = noteId ? (annotations.find((annotation) => annotation.id === noteId) as LinkedNote | undefined) : undefined;

  // Each note of each visit is acted on once, as soon as it is there.
  const acted = React.useRef(new Set<string>());
  React.useEffect(() => {
    if (!note) return;
    const key = JSON.stringify([visit, note.id]);
    if (acted.current.has(key)) return;
    acted.current.add(key);
    const step = noteLinkStep(note, comment, visit === openingVisit);
    // After the move the same navigation may have asked for by its `p`, so the note's place wins.
    queueMicrotask(() => {
      if (step.request) dispatch(readerActions.updateDocumentControl(step.request));
      if (step.threadPage) openThread(step.threadPage, note.id);
      else if (step.select) dispatch(annotationsActions.setSelectedAnnotation(note.id));
    });
  }, [note, comment, visit, openingVisit, dispatch, openThread]);

  // A note missing once the book's notes have loaded: one fetch of what changed, then, if it is still
  // missing, the toast, once for each note while the reader stays open.
  const fetched = React.useRef(new Set<string>());
  const told = React.useRef(new Set<string>());
  const [settled, setSettled] = React.useState<ReadonlySet<string>>(new Set());
  const missing = Boolean(noteId) && loadState === 'done' && !note;
  React.useEffect(() => {
    if (!missing || !noteId || fetched.current.has(noteId)) return;
    fetched.current.add(noteId);
    void dispatch(annotationsActions.asyncActions.getDeltaAnnotations({})).finally(() => setSettled((done) => new Set(done).add(noteId)));
  }, [missing, noteId, dispatch]);
  React.useEffect(() => {
    if (!missing || !noteId || !settled.has(noteId) || told.current.has(noteId)) return;
    told.current.add(noteId);
    dispatch(jobsActions.addJob({ id: `note-gone-${noteId}`, description: NOTE_GONE }));
  }, [missing, noteId, settled, dispatch]);
  useRefreshOnNoteChanges();
  const readNotificationsFor = useReadNotificationsFor();
  const selectedId = useReaderSelector(annotationsSelectors.getSelectedAnnotation)?.id;
  React.useEffect(() => {
    if (selectedId) void readNotificationsFor({ annotationId: selectedId });
  }, [selectedId, readNotificationsFor]);
  // Only a change of the expanded thread marks here; the card's own opening is marked above.
  const expandedId = thread?.annotationId;
  const cardId = React.useRef(selectedId);
  cardId.current = selectedId;
  React.useEffect(() => {
    if (expandedId && expandedId !== cardId.current) void readNotificationsFor({ annotationId: expandedId });
  }, [expandedId, readNotificationsFor]);
  return null;
}

/** What of the book's notes a change of the user's ends notifications for: their own notes and comments, and every review state. */
function useRefreshOnNoteChanges(): void {
  const refresh = useRefreshNotifications();
  const userId = useReaderSelector(authSelectors.getUser).id;
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook);
  const comments = useReaderSelector(commentsSelectors.getComments);
  const fingerprint = React.useMemo(() => {
    const notes = annotations.map((note) => (note.author === userId ? `${note.id}:${String(note.updated ?? '')}` : '') + `:${note.moderation?.status ?? ''}`);
    const own = comments.filter((comment) => comment.authorId === userId && !comment.deleted).map((comment) => comment.id);
    return `${notes.join(',')}|${own.join(',')}`;
  }, [annotations, comments, userId]);
  const seen = React.useRef<string>();
  React.useEffect(() => {
    const before = seen.current;
    seen.current = fingerprint;
    if (before === undefined || before === fingerprint) return;
    const timer = setTimeout(() => void refresh().catch(() => undefined), 1000);
    return () => clearTimeout(timer);
  }, [fingerprint, refresh]);
}
