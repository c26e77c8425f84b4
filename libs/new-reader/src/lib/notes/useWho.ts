// The open book's Mine / Shared-with-me choice: read from the saved view state, saved there and copied
// into the store for the drawing layer. A Shared-with-me list that misses somebody who has annotated since
// is saved again, so the pages show the newcomer's annotations.
import * as React from 'react';
import type { Annotation } from '@lumenleaf/data';
import { annotationsActions, annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { readWho, sharedListStale, whoMatches, writeWho, type Who } from './annotationFilter';

export function useWho(): { who: Who; setWho(next: Who): void; matches(annotation: Annotation): boolean; userId?: string } {
  const dispatch = useReaderDispatch();
  const userId = useReaderSelector(authSelectors.getUser)?.id ?? undefined;
  const { annotationFilter, annotationFilterUsers } = useReaderSelector(readerSelectors.getReaderData).viewState;
  const annotations = useReaderSelector(annotationsSelectors.getAnnotationsByBook);
  const othersKey = React.useMemo(
    () => JSON.stringify([...new Set(annotations.map((annotation) => annotation.author).filter((author) => !!author && author !== userId))]),
    [annotations, userId],
  );
  const others = React.useMemo(() => JSON.parse(othersKey) as string[], [othersKey]);
  const who = React.useMemo(() => readWho(annotationFilter, annotationFilterUsers, userId), [annotationFilter, annotationFilterUsers, userId]);

  const setWho = React.useCallback(
    (next: Who) => {
      const { filter, users } = writeWho(next, userId, others);
      void dispatch(readerActions.asyncActions.updateViewState({ annotationFilter: filter, annotationFilterUsers: users }));
      void dispatch(annotationsActions.asyncActions.setAnnotationFilter({ types: filter, users }));
    },
    [dispatch, userId, others],
  );

  const stale = sharedListStale(who, annotationFilterUsers, others);
  React.useEffect(() => {
    if (stale) setWho(who);
  }, [stale, who, setWho]);

  const matches = React.useCallback((annotation: Annotation) => whoMatches(annotation, who, userId), [who, userId]);
  return { who, setWho, matches, userId };
}
