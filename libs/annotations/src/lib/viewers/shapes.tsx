// Area highlights: a rectangle or an ellipse filling the item's box, laid out in annotation units.
import * as React from 'react';
import type { ShapeData } from '../records/records';
import { ScaleWithPageContainer } from '../stage/containers';

interface ShapeViewerProps {
  data: ShapeData;
  width: number;
  height: number;
  s: number;
}

export function RectangleViewer({ data, width, height, s }: ShapeViewerProps) {
  return (
    <ScaleWithPageContainer width={width} height={height} s={s} scaleWithPage={data.scaleWithPage}>
      <svg width="100%" height="100%" className="lmf-block lmf-overflow-visible">
        <rect x="0" y="0" width="100%" height="100%" fill={data.fill} stroke={data.stroke} strokeWidth={data.strokeWidth} />
      </svg>
    </ScaleWithPageContainer>
  );
}

export function CircleViewer({ data, width, height, s }: ShapeViewerProps) {
  return (
    <ScaleWithPageContainer width={width} height={height} s={s} scaleWithPage={data.scaleWithPage}>
      <div
        className="lmf-h-full lmf-w-full lmf-rounded-[50%]"
        style={{ background: data.fill, border: data.strokeWidth > 0 ? `${data.strokeWidth}px solid ${data.stroke}` : undefined, boxSizing: 'border-box' }}
      />
    </ScaleWithPageContainer>
  );
}
