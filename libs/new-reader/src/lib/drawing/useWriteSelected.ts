// Writing the selected item through the drawing session (one undoable step); a delete also clears the
// store's selection.
import * as React from 'react';
import type { Annotation } from '@lumenleaf/data';
import { annotationsActions } from '@lumenleaf/state';
import { useReaderDispatch } from '../store/hooks';
import { useDrawingSession } from './DrawingSessionProvider';

export function useWriteSelected(): (id: string, record: Annotation | null) => void {
  const { writeExternal } = useDrawingSession();
  const dispatch = useReaderDispatch();
  return React.useCallback(
    (id: string, record: Annotation | null) => {
      writeExternal(id, record);
      if (!record) dispatch(annotationsActions.setSelectedAnnotation(null));
    },
    [writeExternal, dispatch],
  );
}
