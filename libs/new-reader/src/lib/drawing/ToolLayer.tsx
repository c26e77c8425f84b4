// The current tool's input layer over a page while drawing mode is on. Select has none: the stage
// itself becomes editable.
import * as React from 'react';
import type { EnhancedAnnotation, OverlayAnnotation } from '@lumenleaf/data';
import { AreaLayer } from './AreaLayer';
import type { DrawTool } from './drawingSession';
import { LassoLayer } from './LassoLayer';
import { PenLayer } from './PenLayer';
import { TextLayer } from './TextLayer';

export interface ToolLayerProps {
  tool: DrawTool;
  pageNumber: number;
  /** The page's rendered size in CSS pixels. */
  width: number;
  height: number;
  /** CSS pixels per annotation unit. */
  scale: number;
  /** The page's items with the session's changes. */
  items: readonly EnhancedAnnotation[];
  canEdit(item: EnhancedAnnotation): boolean;
  userId: string;
  bookId: string;
}

export function ToolLayer({ tool, pageNumber, width, height, scale, items, canEdit, userId, bookId }: ToolLayerProps) {
  const boxes = React.useMemo(() => items.filter((item): item is OverlayAnnotation => item.type === 'OverlayText'), [items]);
  const editable = React.useMemo(() => items.filter(canEdit), [items, canEdit]);
  switch (tool) {
    case 'Pen':
    case 'Eraser':
      return <PenLayer pageNumber={pageNumber} width={width} height={height} scale={scale} />;
    case 'Text':
      return <TextLayer pageNumber={pageNumber} width={width} height={height} scale={scale} boxes={boxes} canEdit={canEdit} userId={userId} bookId={bookId} />;
    case 'Area':
      return <AreaLayer pageNumber={pageNumber} width={width} height={height} scale={scale} userId={userId} bookId={bookId} />;
    case 'Lasso':
      return <LassoLayer pageNumber={pageNumber} width={width} height={height} scale={scale} items={editable} />;
    case 'Select':
      return null;
  }
}
