// A PDF page's comment strip from the store: the page's highlights and items, names, the review pill,
// the strip's own Mine / Shared with me filter, and what Show in page and Send do.
import * as React from 'react';
import { annotationsActions, annotationsSelectors, cloudSelectors, usersSelectors } from '@lumenleaf/state';
import { skipNextToolbarToggle } from '../bars/toggleGuard';
import { readerActions, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { authorName } from './cardRules';
import { ModerationPill } from './ModerationPill';
import { useNotes } from './NotesContext';
import { ThreadStrip, type StripThread } from './ThreadStrip';
import { usePostComment } from './usePostComment';
import { usePageItems, usePageThreads } from './useThreads';
import { WhoFilter } from './WhoFilter';

export interface PageThreadStripProps {
  pageNumber: number;
  width: number;
  height: number;
  /** The strip sits beside its page (pages flow sideways). */
  side?: boolean;
}

export function PageThreadStrip({ pageNumber, width, height, side = false }: PageThreadStripProps) {
  const dispatch = useReaderDispatch();
  const highlights = usePageThreads(pageNumber, true);
  const items = usePageItems(pageNumber);
  const people = useReaderSelector(usersSelectors.getUsers);
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const loadState = useReaderSelector(annotationsSelectors.getLoadState);
  const { userId, cloudId, thread, openThread, closeThread } = useNotes();
  const post = usePostComment();
  const threads = React.useMemo(() => [...highlights, ...items].sort((a, b) => a.top - b.top) as unknown as StripThread[], [highlights, items]);
  const reviewer = !!userId && !!cloudId && (clouds[cloudId]?.admins ?? []).includes(userId);

  const nameOf = React.useCallback((id: string | undefined) => authorName(id, userId, people), [people, userId]);
  const onOpenThread = React.useCallback((annotationId: string | undefined) => openThread(pageNumber, annotationId), [openThread, pageNumber]);

  const showInPage = ({ annotation, item }: StripThread) => {
    dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: String(pageNumber) } }));
    if (item) {
      dispatch(annotationsActions.updateCurrentTool('Select'));
      dispatch(annotationsActions.updateCurrentlyDrawing(pageNumber));
    }
    dispatch(annotationsActions.setSelectedAnnotation(annotation.id));
  };

  return (
    <ThreadStrip
      pageNumber={pageNumber}
      width={width}
      height={height}
      side={side}
      threads={threads}
      userId={userId}
      nameOf={nameOf}
      expandedId={thread?.pageNumber === pageNumber ? thread.annotationId : undefined}
      loadState={loadState === 'loading' || loadState === 'failed' ? loadState : 'done'}
      onOpenThread={onOpenThread}
      onClose={closeThread}
      onShowInPage={showInPage}
      onSend={(one, text) => post(one.annotation.id, text)}
      onFoldedByPress={skipNextToolbarToggle}
      renderFilter={({ who, onChange, counts }) => <WhoFilter who={who} onChange={onChange} counts={counts} scope="list" />}
      renderPill={({ annotation }) => {
        const mine = !!annotation.author && annotation.author === userId;
        return <ModerationPill annotation={annotation as Parameters<typeof ModerationPill>[0]['annotation']} mine={mine} reviewer={!mine && reviewer} />;
      }}
    />
  );
}
