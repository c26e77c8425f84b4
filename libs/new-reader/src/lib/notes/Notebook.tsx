// The Notebook: the book's highlights and items from the store, built into the list once per change of
// the notes or the comments; opening an entry takes the reader to it and closes the sheet.
import * as React from 'react';
import { personName } from '@lumenleaf/common';
import { annotationsActions, annotationsSelectors, authSelectors, commentsSelectors, usersSelectors } from '@lumenleaf/state';
import { useEpubDocument } from '../epub/EpubDocumentContext';
import { epubPageOfCfi, type EpubBookPages } from '../epub/epubPages';
import { applicationActions, readerActions, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { epubThreads, notebookEntries, type NotebookAnnotation, type NotebookComment, type NotebookEntry } from './notebookEntries';
import { NotebookView, type NotebookWho } from './NotebookView';
import { bookThreads, commentsBySubject } from './threads';

export interface NotebookProps {
  /** The book's items on pages the Notebook lists. */
  enhanced: readonly NotebookAnnotation[];
  onClose(): void;
  epub: boolean;
}

export function Notebook({ enhanced, onClose, epub }: NotebookProps) {
  const dispatch = useReaderDispatch();
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook) as unknown as readonly NotebookAnnotation[];
  const comments = useReaderSelector(commentsSelectors.getComments) as unknown as readonly NotebookComment[];
  const users = useReaderSelector(usersSelectors.getUsers);
  const userId = useReaderSelector(authSelectors.getUser).id ?? undefined;
  const loadState = useReaderSelector(annotationsSelectors.getLoadState);
  const book = useEpubDocument()?.book as unknown as EpubBookPages | undefined;

  const nameOf = React.useCallback(
    (id: string | undefined) => (id && id === userId ? 'You' : personName(users.find((user) => user.id === id)) || 'Cloud member'),
    [users, userId],
  );
  const entries = React.useMemo(() => {
    const bySubject = commentsBySubject(comments);
    const highlights = epub
      ? book
        ? epubThreads(annotations, bySubject, (cfi) => epubPageOfCfi(book, cfi), (a, b) => book.locations.epubcfi.compare(a, b))
        : []
      : bookThreads(annotations, bySubject, true);
    return notebookEntries(highlights, epub ? [] : enhanced, bySubject, nameOf);
  }, [annotations, comments, enhanced, epub, book, nameOf]);

  const [who] = React.useState<NotebookWho>({ mine: true, shared: true });

  const open = (entry: NotebookEntry) => {
    const { annotation } = entry;
    const range = (annotation.location as { range?: unknown } | null | undefined)?.range;
    if (epub && typeof range === 'string') {
      dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: range } }));
      dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
    } else {
      dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: String(entry.pageNumber) } }));
      if (entry.kind === 'enhanced') {
        if (annotation.type !== 'Text' && annotation.version !== '2') {
          dispatch(annotationsActions.updateCurrentTool('Select'));
          dispatch(annotationsActions.updateCurrentlyDrawing(entry.pageNumber));
        }
        dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
      }
    }
    dispatch(applicationActions.updateApplication({ annotationsSidebarOpen: false, toolbarsOpen: false }));
    onClose();
  };

  return (
    <NotebookView
      entries={entries}
      userId={userId}
      nameOf={nameOf}
      loadState={loadState === 'loading' || loadState === 'failed' ? loadState : 'done'}
      who={who}
      passes={() => true}
      renderFilter={() => null}
      onOpen={open}
    />
  );
}
