// The Notebook: the book's highlights and items from the store, built into the list once per change of
// the notes or the comments; opening an entry takes the reader to it and closes the sheet. Its Mine /
// Shared with me filter starts as the book's; with "Apply to pages" on it is saved as the book's too.
import * as React from 'react';
import { annotationsActions, annotationsSelectors, authSelectors, usersSelectors } from '@lumenleaf/state';
import { useEpubDocument } from '../epub/EpubDocumentContext';
import { epubPageOfCfi, type EpubBookPages } from '../epub/epubPages';
import { applicationActions, readerActions, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { whoMatches, type Who } from './annotationFilter';
import { authorName } from './cardRules';
import { epubThreads, notebookEntries, type NotebookAnnotation, type NotebookComment, type NotebookEntry } from './notebookEntries';
import { NotebookView } from './NotebookView';
import { useNotes } from './NotesContext';
import { useBookThreads, selectCommentsBySubject } from './useThreads';
import { useWho } from './useWho';
import { WhoFilter } from './WhoFilter';

export interface NotebookProps {
  /** The book's items on pages the Notebook lists. */
  enhanced: readonly NotebookAnnotation[];
  onClose(): void;
  epub: boolean;
}

export function Notebook({ enhanced, onClose, epub }: NotebookProps) {
  const dispatch = useReaderDispatch();
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook) as unknown as readonly NotebookAnnotation[];
  const bySubject = useReaderSelector(selectCommentsBySubject) as unknown as ReadonlyMap<string, NotebookComment[]>;
  const pdfThreads = useBookThreads(true);
  const users = useReaderSelector(usersSelectors.getUsers);
  const userId = useReaderSelector(authSelectors.getUser).id ?? undefined;
  const loadState = useReaderSelector(annotationsSelectors.getLoadState);
  const book = useEpubDocument()?.book as unknown as EpubBookPages | undefined;

  const { openThread } = useNotes();
  const nameOf = React.useCallback((id: string | undefined) => authorName(id, userId, users), [users, userId]);
  const entries = React.useMemo(() => {
    const highlights = epub
      ? book
        ? epubThreads(annotations, bySubject, (cfi) => epubPageOfCfi(book, cfi), (a, b) => book.locations.epubcfi.compare(a, b))
        : []
      : (pdfThreads as unknown as Parameters<typeof notebookEntries>[0]);
    return notebookEntries(highlights, epub ? [] : enhanced, bySubject, nameOf);
  }, [annotations, bySubject, pdfThreads, enhanced, epub, book, nameOf]);

  // The list's own choice, from the book's saved one; applied, each change is saved as the book's.
  const saved = useWho();
  const [who, setListWho] = React.useState<Who>(saved.who);
  const [applied, setApplied] = React.useState(!(saved.who.mine && saved.who.shared));
  const changeWho = (next: Who) => {
    setListWho(next);
    if (applied) saved.setWho(next);
  };
  const changeApplied = (on: boolean) => {
    setApplied(on);
    saved.setWho(on ? who : { mine: true, shared: true });
  };
  const passes = React.useCallback((entry: NotebookEntry) => whoMatches(entry.annotation as Parameters<typeof whoMatches>[0], who, userId), [who, userId]);

  const open = (entry: NotebookEntry) => {
    const { annotation } = entry;
    const range = (annotation.location as { range?: unknown } | null | undefined)?.range;
    if (epub && typeof range === 'string') {
      dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: range } }));
      dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
    } else {
      dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: String(entry.pageNumber) } }));
      if (entry.kind === 'highlight') openThread(entry.pageNumber, annotation.id);
      else {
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
      passes={passes}
      renderFilter={(counts) => (
        <WhoFilter who={who} onChange={changeWho} counts={counts} scope={applied ? 'everywhere' : 'list'} applyToPages={{ on: applied, onChange: changeApplied }} />
      )}
      onOpen={open}
    />
  );
}
