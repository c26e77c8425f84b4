// The current tool's input layer over a page while drawing mode is on. Select has none: the stage
// itself becomes editable.
import * as React from 'react';
import type { DrawTool } from './drawingSession';
import { PenLayer } from './PenLayer';

export interface ToolLayerProps {
  tool: DrawTool;
  pageNumber: number;
  /** The page's rendered size in CSS pixels. */
  width: number;
  height: number;
  /** CSS pixels per annotation unit. */
  scale: number;
}

export function ToolLayer({ tool, pageNumber, width, height, scale }: ToolLayerProps) {
  switch (tool) {
    case 'Pen':
    case 'Eraser':
      return <PenLayer pageNumber={pageNumber} width={width} height={height} scale={scale} />;
    // The text box, area highlight and lasso layers come with those tools.
    case 'Text':
    case 'Area':
    case 'Lasso':
    case 'Select':
      return null;
  }
}
