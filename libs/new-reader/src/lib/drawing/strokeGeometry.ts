// The geometry of freehand ink: simplifying a stroke, building a drawing's box and relative points,
// joining strokes into one drawing and cutting ink away with the eraser. Points are annotation units of
// the page from its top-left corner; a stored drawing keeps them relative to its `rect`.
import type { AnnotationRect, PathAnnotation, PathPoint } from '@lumenleaf/data';

export type Stroke = PathPoint[];

export const JOIN_PAUSE_MS = 1_500;
export const JOIN_DISTANCE = 40;
export const SIMPLIFY_DISTANCE = 0.75;

export const round2 = (value: number) => Math.round(value * 100) / 100;
const roundPoint = (point: PathPoint): PathPoint => ({ x: round2(point.x), y: round2(point.y) });

/** Drops the middle points closer than `minDistance` to the last one kept; the ends always stay. */
export function simplifyStroke(points: readonly PathPoint[], minDistance = SIMPLIFY_DISTANCE): Stroke {
  if (points.length <= 2) return points.map(roundPoint);
  const kept: PathPoint[] = [points[0]!];
  for (let index = 1; index < points.length - 1; index++) {
    const last = kept[kept.length - 1]!;
    const point = points[index]!;
    if (Math.hypot(point.x - last.x, point.y - last.y) >= minDistance) kept.push(point);
  }
  kept.push(points[points.length - 1]!);
  return kept.map(roundPoint);
}

/** A tap is a dot: a single point becomes a segment 0.01 long. */
export function ensureDrawable(points: readonly PathPoint[]): Stroke {
  if (points.length !== 1) return [...points];
  const point = points[0]!;
  return [point, { x: round2(point.x + 0.01), y: round2(point.y + 0.01) }];
}

/** The drawing's strokes in page coordinates. */
export function absoluteStrokes(drawing: Pick<PathAnnotation, 'data'>): Stroke[] {
  const x = drawing.data?.rect?.x ?? 0;
  const y = drawing.data?.rect?.y ?? 0;
  return (drawing.data?.paths ?? []).map((path) => (path.points ?? []).map((point) => ({ x: point.x + x, y: point.y + y })));
}

/** The box round the points of `strokes`, `pad` wider on every side; undefined when they have none. */
function boxRound(strokes: readonly (readonly PathPoint[])[], pad: number): AnnotationRect | undefined {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const stroke of strokes) {
    for (const point of stroke) {
      minX = Math.min(minX, point.x);
      minY = Math.min(minY, point.y);
      maxX = Math.max(maxX, point.x);
      maxY = Math.max(maxY, point.y);
    }
  }
  if (minX === Infinity) return undefined;
  return { x: minX - pad, y: minY - pad, width: maxX - minX + 2 * pad, height: maxY - minY + 2 * pad };
}

/** The box round strokes in page coordinates, padded by half the width, and the points relative to it. */
export function pathDataFromStrokes(strokes: readonly Stroke[], strokeWidth: number): { rect: AnnotationRect; paths: { points: PathPoint[] }[] } {
  const box = boxRound(strokes, strokeWidth / 2);
  if (!box) return { rect: { x: 0, y: 0, width: 0, height: 0 }, paths: [] };
  const rect = { x: round2(box.x), y: round2(box.y), width: round2(box.width), height: round2(box.height) };
  const paths = strokes.map((stroke) => ({ points: stroke.map((point) => ({ x: round2(point.x - rect.x), y: round2(point.y - rect.y) })) }));
  return { rect, paths };
}

/**
 * Where the ink of a stroke in progress changes when its last `added` points arrive, as the stroke is
 * traced through the midpoints between its points: from the point two before the first new one on (the
 * straight end towards the old last point becomes a curve), padded by half the width and the length of
 * a dot.
 */
export function inkChangedBy(points: readonly PathPoint[], added: number, strokeWidth: number): AnnotationRect | undefined {
  return boxRound([points.slice(Math.max(0, points.length - added - 2))], strokeWidth / 2 + 0.01);
}

/** The drawing with one more stroke, its box rebuilt at the drawing's width. */
export function appendStroke(drawing: PathAnnotation, stroke: readonly PathPoint[]): PathAnnotation {
  const strokes = [...absoluteStrokes(drawing), ensureDrawable(stroke)];
  return { ...drawing, data: { ...drawing.data, ...pathDataFromStrokes(strokes, drawing.data.strokeWidth) } };
}

export interface DrawingRun {
  id: string;
  page: number;
  colour: string;
  width: number;
  /** When the run's last stroke ended (ms). */
  endedAt: number;
}

export interface NewStroke {
  page: number;
  colour: string;
  width: number;
  startedAt: number;
  first: PathPoint;
}

/** Whether a stroke carries on the drawing in progress: same pen and page, soon after, close to its box. */
export function joinsDrawing(run: DrawingRun, stroke: NewStroke, rect: AnnotationRect | undefined): boolean {
  if (run.page !== stroke.page || run.colour !== stroke.colour || run.width !== stroke.width) return false;
  if (stroke.startedAt - run.endedAt > JOIN_PAUSE_MS) return false;
  if (!rect) return false;
  const { x, y } = stroke.first;
  const dx = Math.max(rect.x - x, 0, x - (rect.x + rect.width));
  const dy = Math.max(rect.y - y, 0, y - (rect.y + rect.height));
  return Math.hypot(dx, dy) <= JOIN_DISTANCE;
}

function distanceToSegment(point: PathPoint, a: PathPoint, b: PathPoint): number {
  const vx = b.x - a.x;
  const vy = b.y - a.y;
  const length2 = vx * vx + vy * vy;
  const t = length2 === 0 ? 0 : Math.max(0, Math.min(1, ((point.x - a.x) * vx + (point.y - a.y) * vy) / length2));
  return Math.hypot(point.x - (a.x + t * vx), point.y - (a.y + t * vy));
}

function touches(stroke: Stroke, point: PathPoint, reach: number): boolean {
  if (stroke.length === 1) return Math.hypot(stroke[0]!.x - point.x, stroke[0]!.y - point.y) <= reach;
  for (let index = 1; index < stroke.length; index++) if (distanceToSegment(point, stroke[index - 1]!, stroke[index]!) <= reach) return true;
  return false;
}

function fillIn(stroke: Stroke, step: number): Stroke {
  const filled: PathPoint[] = [stroke[0]!];
  for (let index = 1; index < stroke.length; index++) {
    const a = stroke[index - 1]!;
    const b = stroke[index]!;
    const parts = Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / step);
    for (let part = 1; part <= parts; part++) filled.push({ x: a.x + ((b.x - a.x) * part) / parts, y: a.y + ((b.y - a.y) * part) / parts });
    if (parts === 0) filled.push(b);
  }
  return filled;
}

/**
 * Cuts the ink within `radius` of the point away, splitting strokes into the pieces either side.
 * Gives the drawing itself when nothing was touched, and nothing when no ink is left.
 */
export function eraseAlong(drawing: PathAnnotation, point: PathPoint, radius: number): PathAnnotation | null {
  const rect = drawing.data?.rect;
  if (!rect) return drawing;
  const reach = radius + (drawing.data.strokeWidth ?? 0) / 2;
  if (point.x < rect.x - reach || point.x > rect.x + rect.width + reach || point.y < rect.y - reach || point.y > rect.y + rect.height + reach) return drawing;
  const step = Math.max(0.5, reach / 2);
  const kept: Stroke[] = [];
  let touched = false;
  for (const stroke of absoluteStrokes(drawing)) {
    if (stroke.length === 0 || !touches(stroke, point, reach)) {
      kept.push(stroke);
      continue;
    }
    touched = true;
    let piece: PathPoint[] = [];
    for (const each of fillIn(stroke, step)) {
      if (Math.hypot(each.x - point.x, each.y - point.y) <= reach) {
        if (piece.length > 1) kept.push(piece);
        piece = [];
      } else piece.push(each);
    }
    if (piece.length > 1) kept.push(piece);
  }
  if (!touched) return drawing;
  if (kept.length === 0) return null;
  const strokes = kept.map((stroke) => simplifyStroke(stroke));
  return { ...drawing, data: { ...drawing.data, ...pathDataFromStrokes(strokes, drawing.data.strokeWidth) } };
}
