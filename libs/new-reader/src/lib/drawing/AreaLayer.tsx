// The Area tool's surface over one page: a dragged region becomes an area highlight (a rectangle or an
// ellipse, filled or outlined), one undoable step saved in the background.
import * as React from 'react';
import { createEmptyAnnotation } from '@lumenleaf/data';
import { OUTLINE_WIDTH } from './areaRules';
import { useDrawingSession } from './DrawingSessionProvider';
import { AREA_COLOURS } from './drawingSession';
import { areaPaint } from './selectionRules';
import { useRegionDrag } from './useRegionDrag';

export interface AreaLayerProps {
  pageNumber: number;
  width: number;
  height: number;
  /** CSS pixels per annotation unit. */
  scale: number;
  userId: string;
  bookId: string;
}

export function AreaLayer({ pageNumber, width, height, scale, userId, bookId }: AreaLayerProps) {
  const session = useDrawingSession();
  const colour = AREA_COLOURS.find((choice) => choice.value === session.areaColour) ?? AREA_COLOURS[0];
  const paint = areaPaint(session.areaStyle, colour);
  const { surface, preview } = useRegionDrag({
    width,
    height,
    scale,
    onRegion: (rect) => {
      const area = createEmptyAnnotation({ type: session.areaShape, author: userId, book: bookId, color: '#000000', pageNumber, rect });
      const record = { ...area, data: { ...area.data, ...paint } };
      session.writeExternal(record.id, record);
    },
  });
  const outline = session.areaStyle === 'outline';
  return (
    <div {...surface} data-area-layer={pageNumber} data-testid="area-layer">
      {preview && (
        <div
          aria-hidden
          className="lmf-pointer-events-none lmf-absolute"
          style={{
            left: preview.x * scale,
            top: preview.y * scale,
            width: preview.width * scale,
            height: preview.height * scale,
            background: paint.fill,
            border: outline ? `${(OUTLINE_WIDTH / 2) * scale}px solid ${colour.outline}` : `1px dashed ${colour.outline}`,
            borderRadius: session.areaShape === 'Circle' ? '50%' : undefined,
            mixBlendMode: 'multiply',
          }}
        />
      )}
    </div>
  );
}
