// The Lasso's surface over one page: a dragged region selects the user's items it touches, oldest first
// (a group takes the first drawing's colour and width), and hands back to Select.
import * as React from 'react';
import type { EnhancedAnnotation } from '@lumenleaf/data';
import { annotationsActions } from '@lumenleaf/state';
import { useReaderDispatch } from '../store/hooks';
import { itemsInBox, oldestFirst } from './areaRules';
import { useDrawingSession } from './DrawingSessionProvider';
import { useRegionDrag } from './useRegionDrag';

export interface LassoLayerProps {
  pageNumber: number;
  width: number;
  height: number;
  scale: number;
  /** The page's items the user may edit. */
  items: readonly EnhancedAnnotation[];
}

export function LassoLayer({ pageNumber, width, height, scale, items }: LassoLayerProps) {
  const session = useDrawingSession();
  const dispatch = useReaderDispatch();
  const { surface, preview } = useRegionDrag({
    width,
    height,
    scale,
    onRegion: (region) => {
      const taken = oldestFirst(itemsInBox(items, region));
      if (taken.length === 0) return;
      session.setTool('Select');
      if (taken.length === 1) {
        session.setMulti([]);
        dispatch(annotationsActions.setSelectedAnnotation(taken[0]!.id));
      } else {
        dispatch(annotationsActions.setSelectedAnnotation(null));
        session.setMulti(taken.map((item) => item.id));
      }
    },
  });
  return (
    <div {...surface} data-lasso-layer={pageNumber} data-testid="lasso-layer">
      {preview && (
        <div
          aria-hidden
          className="lmf-pointer-events-none lmf-absolute lmf-border lmf-border-dashed lmf-border-[hsl(var(--primary,209_100%_33%))] lmf-bg-[hsl(var(--primary,209_100%_33%)/0.08)]"
          style={{ left: preview.x * scale, top: preview.y * scale, width: preview.width * scale, height: preview.height * scale }}
        />
      )}
    </div>
  );
}
