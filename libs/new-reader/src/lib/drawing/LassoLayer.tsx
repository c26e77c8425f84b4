// The Lasso's surface over one page: a dragged region selects the user's items it touches, oldest first
// (a group takes the first drawing's colour and width), and hands back to Select.
import * as React from 'react';
import type { EnhancedAnnotation } from '@lumenleaf/data';
import { annotationsActions } from '@lumenleaf/state';
import { KEEPS_SELECTION_ATTRIBUTE } from '../notes/PDFHighlightsRenderer';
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
      // The mouse's click comes after this release and lands on this surface, which keeps the
      // selection; with the surface gone by then, the click would reach the page and deselect. So
      // the hand-back to Select (which clears a multiple selection) waits until the click has passed.
      setTimeout(() => {
        session.setTool('Select');
        if (taken.length === 1) {
          session.setMulti([]);
          dispatch(annotationsActions.setSelectedAnnotation(taken[0]!.id));
        } else {
          dispatch(annotationsActions.setSelectedAnnotation(null));
          session.setMulti(taken.map((item) => item.id));
        }
      }, 0);
    },
  });
  return (
    <div {...surface} data-lasso-layer={pageNumber} data-testid="lasso-layer" {...{ [KEEPS_SELECTION_ATTRIBUTE]: '' }}>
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
