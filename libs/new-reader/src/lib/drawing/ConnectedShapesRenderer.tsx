// A PDF page's enhanced items over its text layer, drawn by the annotation stage. Display only for now:
// the drawing tools make and move items; until they do, the stage takes no pointer input of its own,
// so the page's text stays selectable through it.
import * as React from 'react';
import { AnnotationStage } from '@lumenleaf/annotations';
import { canEditAnnotation, type EnhancedAnnotation } from '@lumenleaf/data';
import { annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { filterAnnoByOptions } from '../notes/annotationFilter';
import { CSS_PIXELS_PER_POINT } from '../pdf/gridLayout';
import { readerSelectors, useReaderSelector } from '../store/hooks';

export interface ConnectedShapesRendererProps {
  pageNumber: number;
  /** The page cell's rendered size in CSS pixels. */
  width: number;
  height: number;
  /** The engine's view scale. */
  v: number;
}

const noSelection = () => undefined;
const noChange = () => undefined;

export function ConnectedShapesRenderer({ pageNumber, width, height, v }: ConnectedShapesRendererProps) {
  const user = useReaderSelector(authSelectors.getUser);
  const { bookId, viewState } = useReaderSelector(readerSelectors.getReaderData);
  const onPage = useReaderSelector((state) => annotationsSelectors.getAnnotationByBookAndPage(state, pageNumber));
  const { annotationFilter, annotationFilterUsers } = viewState;
  const shown = React.useMemo(
    () =>
      onPage.filter(
        (annotation) =>
          annotation.book === bookId &&
          annotation.type !== 'Text' &&
          (annotationFilter === undefined || annotationFilterUsers === undefined || filterAnnoByOptions(annotation, annotationFilter, annotationFilterUsers) !== undefined),
      ),
    [onPage, bookId, annotationFilter, annotationFilterUsers],
  );
  const mayEdit = React.useCallback((annotation: EnhancedAnnotation) => canEditAnnotation(user, annotation), [user]);
  if (!user?.id || !bookId) return null;
  return (
    <AnnotationStage
      annotations={shown}
      width={width}
      height={height}
      s={(v || 1) * CSS_PIXELS_PER_POINT}
      editable={false}
      onSelectedAnnotationChange={noSelection}
      onAnnotationChange={noChange}
      canEditAnnotation={mayEdit}
      className="lmf-z-[200]"
    />
  );
}
