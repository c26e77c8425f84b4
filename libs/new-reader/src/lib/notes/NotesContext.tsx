// The note screens' shared reader state: the open book and cloud, the signed-in user, whether that user
// teaches the cloud, and which page's comment thread strip is open (one at a time).
import * as React from 'react';
import { authSelectors, cloudSelectors } from '@lumenleaf/state';
import { readerSelectors, useReaderSelector } from '../store/hooks';

export interface NoteThread {
  pageNumber: number;
  /** The highlight or item whose thread is expanded in the strip. */
  annotationId?: string;
}

export interface NotesContextValue {
  isTrainer: boolean;
  bookId?: string;
  cloudId?: string;
  userId?: string;
  thread?: NoteThread;
  openThread(pageNumber: number, annotationId?: string): void;
  closeThread(): void;
}

const outside: NotesContextValue = { isTrainer: false, openThread: () => {}, closeThread: () => {} };
const NotesContext = React.createContext<NotesContextValue>(outside);

export function NotesProvider({ children }: { children: React.ReactNode }) {
  const { bookId, cloudId } = useReaderSelector(readerSelectors.getReaderData);
  const userId = useReaderSelector(authSelectors.getUser)?.id ?? undefined;
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const admins = cloudId ? clouds[cloudId]?.admins : undefined;
  const isTrainer = !!userId && (admins ?? []).includes(userId);
  const [thread, setThread] = React.useState<NoteThread>();
  const openThread = React.useCallback((pageNumber: number, annotationId?: string) => setThread({ pageNumber, annotationId }), []);
  const closeThread = React.useCallback(() => setThread(undefined), []);
  const value = React.useMemo(
    () => ({ isTrainer, bookId: bookId || undefined, cloudId: cloudId || undefined, userId, thread, openThread, closeThread }),
    [isTrainer, bookId, cloudId, userId, thread, openThread, closeThread],
  );
  return <NotesContext.Provider value={value}>{children}</NotesContext.Provider>;
}

export function useNotes(): NotesContextValue {
  return React.useContext(NotesContext);
}
