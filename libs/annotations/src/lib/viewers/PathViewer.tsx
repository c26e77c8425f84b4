// A freehand drawing on a canvas the size of its box. The canvas takes its size 200 ms after the box last
// changed, and draws again only when that size, the scale, the strokes or their style change.
import * as React from 'react';
import type { PathData, PathPoint } from '../records/records';

export const CANVAS_SIZE_DELAY_MS = 200;

interface PathViewerProps {
  data: PathData;
  width: number;
  height: number;
  s: number;
}

/** Smoothed: quadratic curves through the midpoints, ending in a straight line to the last point. */
export function traceStroke(context: Pick<CanvasRenderingContext2D, 'moveTo' | 'quadraticCurveTo' | 'lineTo'>, points: readonly PathPoint[], s: number): void {
  if (points.length === 0) return;
  const [first] = points;
  context.moveTo(first!.x * s, first!.y * s);
  for (let index = 1; index < points.length; index++) {
    const previous = points[index - 1]!;
    const point = points[index]!;
    context.quadraticCurveTo(previous.x * s, previous.y * s, ((previous.x + point.x) / 2) * s, ((previous.y + point.y) / 2) * s);
  }
  const last = points[points.length - 1]!;
  context.lineTo(last.x * s, last.y * s);
}

function useSettledSize(width: number, height: number): { width: number; height: number } {
  const [size, setSize] = React.useState({ width, height });
  React.useEffect(() => {
    if (size.width === width && size.height === height) return;
    const timer = setTimeout(() => setSize({ width, height }), CANVAS_SIZE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [width, height, size]);
  return size;
}

export const PathViewer = React.memo(function PathViewer({ data, width, height, s }: PathViewerProps) {
  const canvas = React.useRef<HTMLCanvasElement>(null);
  const size = useSettledSize(width, height);
  const { paths, stroke, strokeWidth } = data;
  React.useEffect(() => {
    const context = canvas.current?.getContext('2d');
    if (!context) return;
    context.clearRect(0, 0, size.width, size.height);
    context.lineWidth = strokeWidth * s;
    context.strokeStyle = stroke;
    context.lineCap = 'round';
    context.lineJoin = 'round';
    for (const path of paths) {
      if (!Array.isArray(path?.points)) continue;
      context.beginPath();
      traceStroke(context, path.points, s);
      context.stroke();
    }
  }, [size, s, paths, stroke, strokeWidth]);
  return (
    <div className="lmf-overflow-hidden" style={{ width, height }}>
      <canvas ref={canvas} width={Math.round(size.width)} height={Math.round(size.height)} style={{ width: size.width, height: size.height }} data-testid="path-canvas" />
    </div>
  );
});
