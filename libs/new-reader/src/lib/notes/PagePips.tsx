// A PDF page's margin from the store: the markers of the page's highlights and items that the book's
// saved filter lets through, each with whose it is, its audience in the open cloud and its comments;
// the corner button; and, while the page's strip is open, the expanded one's outline.
import * as React from 'react';
import { grabRect } from '@lumenleaf/annotations';
import { personName } from '@lumenleaf/common';
import { usersSelectors } from '@lumenleaf/state';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { readerSelectors, useReaderSelector } from '../store/hooks';
import { filterAnnoByOptions } from './annotationFilter';
import { kindLabel } from './notebookEntries';
import { useNotes } from './NotesContext';
import { MemoPagePipsView as PagePipsView, type PipMarker } from './PagePipsView';
import { itemPip, pipName } from './pipRules';
import { highlightLines, initialsOf, ITEM_UNITS, type Box } from './threadRules';
import { usePageItems, usePageThreads, type BookThread } from './useThreads';

export interface PagePipsProps {
  pageNumber: number;
  /** The page's zoom. */
  scale: number;
}

function outlineOf(thread: BookThread | undefined): { lines: Box[]; item: boolean } | undefined {
  if (!thread) return undefined;
  const data = thread.annotation.data as { rects?: []; rect?: { x: number; y: number; width: number; height: number }; variant?: string } | undefined;
  if (!thread.item) return { lines: highlightLines(data?.rects), item: false };
  if (!data?.rect) return undefined;
  const box = grabRect(thread.annotation.type ?? '', data.rect, data);
  return { lines: [{ left: box.x * ITEM_UNITS, top: box.y * ITEM_UNITS, width: box.width * ITEM_UNITS, height: box.height * ITEM_UNITS }], item: true };
}

/** How many more of a page's markers each frame puts in. */
const MARKERS_A_FRAME = 25;

/**
 * How many of `total` markers are in: scrolling mounts pages, and a page's markers come in after it, a
 * few each frame from the top, in renders that yield to the frames, instead of all of them lengthening
 * the frame the page came in.
 */
function useMarkersIn(total: number): number {
  const [count, setCount] = React.useState(0);
  React.useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() => React.startTransition(() => setCount((now) => Math.min(total, now + MARKERS_A_FRAME))));
    return () => cancelAnimationFrame(frame);
  }, [count, total]);
  return Math.min(count, total);
}

export function PagePips({ pageNumber, scale }: PagePipsProps) {
  const highlights = usePageThreads(pageNumber, true);
  const items = usePageItems(pageNumber);
  const people = useReaderSelector(usersSelectors.getUsers);
  const { viewState } = useReaderSelector(readerSelectors.getReaderData);
  const { annotationFilter, annotationFilterUsers } = viewState;
  const { userId, cloudId, thread, openThread, closeThread } = useNotes();
  const { location } = useDocumentWithExtras();

  const threads = React.useMemo(() => [...highlights, ...items].sort((a, b) => a.top - b.top), [highlights, items]);
  const markers = React.useMemo(() => {
    const list: PipMarker[] = [];
    for (const { annotation, comments, top, item } of threads) {
      if (annotationFilter && !filterAnnoByOptions(annotation, annotationFilter, annotationFilterUsers)) continue;
      const pip = itemPip(annotation, userId, comments.length, cloudId);
      if (!pip) continue;
      const author = people.find((person) => person.id === annotation.author);
      list.push({ id: annotation.id, top, pip, item, color: annotation.color, initials: initialsOf(author), name: pipName(pip, kindLabel(annotation), personName(author)) });
    }
    return list;
  }, [threads, annotationFilter, annotationFilterUsers, userId, cloudId, people]);

  const stripOpen = thread?.pageNumber === pageNumber;
  const expandedId = stripOpen ? thread?.annotationId : undefined;
  const outline = React.useMemo(() => outlineOf(threads.find((one) => one.annotation.id === expandedId)), [threads, expandedId]);
  const onMarker = React.useCallback((id: string) => openThread(pageNumber, id), [openThread, pageNumber]);
  const onCorner = React.useCallback(() => (stripOpen ? closeThread() : openThread(pageNumber)), [stripOpen, closeThread, openThread, pageNumber]);
  const drawn = useMarkersIn(markers.length);
  const readPage = location !== undefined && /^\d+$/.test(location) ? Number(location) : 1;

  return (
    <PagePipsView
      pageNumber={pageNumber}
      scale={scale}
      markers={markers}
      drawn={drawn}
      stripOpen={stripOpen}
      expandedId={expandedId}
      outline={outline}
      tourPage={readPage === pageNumber}
      onMarker={onMarker}
      onCorner={onCorner}
    />
  );
}
