// The reader as the tours' area "reader": the actions its steps call (the bars, the sheets, the reader
// view, the pen, a note's card, a page's comment strip, the practice's bookkeeping) and the facts about
// the open book that the tours' gates read. While a book is open the help tab stands above the reader's
// bottom bar, as the reader's page tour places it.
import * as React from 'react';
import { annotationsActions, authSelectors } from '@lumenleaf/state';
import { useTourHost } from '@lumenleaf/tour';
import { TOOLBAR_SLIDE_MS } from '../bars/ToolbarContainer';
import { usePinnedToolbars } from '../bars/toolbarLayout';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { getType } from '../document/getType';
import { useNotes } from '../notes/NotesContext';
import { useReaderView } from '../readerView/ReaderViewProvider';
import { applicationActions, readerSelectors, useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { ownNotes, notePage, noteTime } from './ownNotes';
import { PracticeNoteQuestion } from './PracticeNoteQuestion';
import { practiceNotes } from './practiceNotes';
import type { ReaderTourHost as ReaderTourActions, ReaderSheet } from './readerStepHelpers';

/** The bars' slide and a little more, so a step points at them once in place. */
const BARS_SETTLE_MS = TOOLBAR_SLIDE_MS + 50;

function bookType(fileUrl: string): 'pdf' | 'epub' | 'other' {
  const type = getType(fileUrl);
  return type === 'PDF' ? 'pdf' : type === 'EPUB' ? 'epub' : 'other';
}

function RegisteredReader({ fileUrl }: { fileUrl: string }) {
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const { bookId, version } = useReaderSelector(readerSelectors.getReaderData);
  const userId = useReaderSelector(authSelectors.getUser).id ?? '';
  const doc = useDocumentWithExtras();
  const readerView = useReaderView();
  const notes = useNotes();
  const pinned = usePinnedToolbars();
  const practice = React.useMemo(() => practiceNotes(userId), [userId]);
  const type = bookType(fileUrl);
  const pdf = type === 'pdf';

  const own = () => ownNotes(store.getState(), userId, bookId);
  const pageBeingRead = () => Number(doc.location) || 1;
  const noteOf = (id: string) => store.getState().AnnotationsState.annotations.find((annotation) => annotation.id === id && !annotation.deleted);

  const actions: ReaderTourActions = {
    showToolbars: () => {
      if (pinned || store.getState().ApplicationState.toolbarsOpen) return Promise.resolve();
      dispatch(applicationActions.updateApplication({ toolbarsOpen: true }));
      return new Promise((resolve) => setTimeout(resolve, BARS_SETTLE_MS));
    },
    openReaderView: () => {
      if (pdf && !readerView.open) readerView.setOpen(true);
    },
    closeReaderView: () => {
      if (readerView.open) readerView.setOpen(false);
    },
    openSheet: (sheet: ReaderSheet) => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: sheet === 'notebook', bookmarksSidebarOpen: sheet === 'bookmarks' })),
    closeSheets: () => dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false, bookmarksSidebarOpen: false })),
    startDrawing: () => {
      if (!pdf) return;
      if (readerView.open) readerView.setOpen(false);
      dispatch(annotationsActions.updateCurrentlyDrawing(pageBeingRead()));
    },
    stopDrawing: () => dispatch(annotationsActions.updateCurrentlyDrawing(null)),
    openNoteCard: (noteId) => {
      if (noteOf(noteId)) dispatch(annotationsActions.setSelectedAnnotation(noteId));
    },
    openNoteComments: (noteId) => {
      const note = noteOf(noteId);
      const page = note ? notePage(note) : 0;
      if (page > 0) notes.openThread(page, noteId);
    },
    openPageComments: (pages) => {
      if (!pdf) return;
      const asked = pages?.length ? pages : [pageBeingRead()];
      const annotations = store.getState().AnnotationsState.annotations;
      const withNotes = asked.find((page) => annotations.some((note) => !note.deleted && note.book === bookId && notePage(note) === page));
      notes.openThread(withNotes ?? asked[0]!);
    },
    closeComments: () => notes.closeThread(),
    beginPractice: () => {
      if (bookId) practice.begin(bookId, own().map((note) => note.id));
    },
    claimPracticeNote: (noteId) => {
      if (noteId !== undefined) return practice.claim(noteId) ? noteId : undefined;
      const since = practice.since();
      if (since === undefined) return undefined;
      let newest: { id: string; at: number } | undefined;
      for (const note of own()) {
        const at = noteTime(note);
        if (at >= since && (!newest || at > newest.at)) newest = { id: note.id, at };
      }
      return newest && practice.claim(newest.id) ? newest.id : undefined;
    },
    isPracticeNote: (noteId) => practice.has(noteId),
    stopPractice: () => practice.stop(),
    hasPracticeNote: () => !!bookId && practice.pendingIn(bookId).length > 0,
  };
  const outline = doc.extras.outline.length > 0;
  useTourHost('reader', actions, { book: { type, version: version == null ? '' : String(version), hasOutline: outline, readerViewOpen: readerView.open } });
  return <PracticeNoteQuestion practice={practice} userId={userId} bookId={bookId} />;
}

/** Registers once the reader knows the book's file, so no tour judges a book still loading. */
export function ReaderTourHost() {
  const { fileUrl } = useReaderSelector(readerSelectors.getReaderData);
  return fileUrl ? <RegisteredReader fileUrl={fileUrl} /> : null;
}
