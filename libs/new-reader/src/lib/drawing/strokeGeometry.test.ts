import { describe, expect, it } from 'vitest';
import { traceStroke } from '@lumenleaf/annotations';
import type { PathAnnotation, PathPoint } from '@lumenleaf/data';
import { appendStroke, eraseAlong, inkChangedBy, joinsDrawing, pathDataFromStrokes, simplifyStroke, type DrawingRun } from './strokeGeometry';
import { backingScale, classifyTouchStart, isEraserButton, toPagePoint, type TouchStart } from './inputRules';

function drawing(strokes: { x: number; y: number }[][], strokeWidth = 2): PathAnnotation {
  return {
    id: 'd',
    type: 'Path',
    author: 'u',
    book: 'b',
    created: '',
    updated: '',
    deleted: false,
    data: { stroke: '#000000', strokeWidth, ...pathDataFromStrokes(strokes, strokeWidth) },
  };
}

const line = (from: number, to: number, y = 50) => Array.from({ length: to - from + 1 }, (_, i) => ({ x: from + i, y }));

describe('simplifyStroke', () => {
  it('keeps the ends and the points at least 0.75 from the last kept one', () => {
    const points = Array.from({ length: 300 }, (_, i) => ({ x: i * 0.3, y: 0 }));
    const kept = simplifyStroke(points);
    expect(kept[0]).toEqual({ x: 0, y: 0 });
    expect(kept[kept.length - 1]).toEqual({ x: 89.7, y: 0 });
    // Every third point lies 0.9 on from the last kept one.
    expect(kept.slice(0, 4).map((point) => point.x)).toEqual([0, 0.9, 1.8, 2.7]);
    expect(kept).toHaveLength(101);
  });

  it('only rounds a stroke of two points', () => {
    expect(simplifyStroke([{ x: 1.234, y: 2.345 }, { x: 1.235, y: 2.346 }])).toEqual([
      { x: 1.23, y: 2.35 },
      { x: 1.24, y: 2.35 },
    ]);
  });
});

describe('pathDataFromStrokes and appendStroke', () => {
  it.each([
    ['a stroke 2 wide from 10 to 30', [line(10, 30)], 2, { x: 9, y: 49, width: 22, height: 2 }, 1, 21],
    ['no points', [], 2, { x: 0, y: 0, width: 0, height: 0 }, undefined, undefined],
    ['a stroke 8 wide', [line(10, 30)], 8, { x: 6, y: 46, width: 28, height: 8 }, 4, 24],
  ])('%s', (_name, strokes, width, rect, firstX, lastX) => {
    const data = pathDataFromStrokes(strokes, width);
    expect(data.rect).toEqual(rect);
    expect(data.paths[0]?.points[0]?.x).toBe(firstX);
    expect(data.paths[0]?.points.at(-1)?.x).toBe(lastX);
  });

  it('makes a tap a dot 0.01 long and grows the drawing round a new stroke', () => {
    const grown = appendStroke(drawing([line(10, 30)]), [{ x: 100, y: 100 }]);
    expect(grown.data.paths).toHaveLength(2);
    expect(grown.data.rect).toEqual({ x: 9, y: 49, width: 92.01, height: 52.01 });
    const [a, b] = grown.data.paths[1]!.points;
    expect(Math.round((b!.x - a!.x) * 100)).toBe(1);
  });
});

describe('inkChangedBy', () => {
  type Piece = { from: PathPoint; control?: PathPoint; to: PathPoint };
  // The pieces the live canvas traces for a stroke in progress, a lone point as a dot 0.01 long.
  function piecesOf(points: PathPoint[]): Piece[] {
    const pieces: Piece[] = [];
    let at = { x: 0, y: 0 };
    traceStroke(
      {
        moveTo: (x, y) => (at = { x, y }),
        quadraticCurveTo: (cx, cy, x, y) => pieces.push({ from: at, control: { x: cx, y: cy }, to: (at = { x, y }) }),
        lineTo: (x, y) => pieces.push({ from: at, to: (at = { x, y }) }),
      },
      points.length === 1 ? [points[0]!, { x: points[0]!.x + 0.01, y: points[0]!.y }] : points,
      1,
    );
    return pieces;
  }
  const along = ({ from, control, to }: Piece, t: number): PathPoint => {
    const c = control ?? { x: (from.x + to.x) / 2, y: (from.y + to.y) / 2 };
    const at = (a: number, b: number, m: number) => (1 - t) * (1 - t) * a + 2 * (1 - t) * t * m + t * t * b;
    return { x: at(from.x, to.x, c.x), y: at(from.y, to.y, c.y) };
  };
  const points = (...xy: [number, number][]) => xy.map(([x, y]) => ({ x, y }));

  it.each([
    ['the first move from a dot', points([10, 10]), points([14, 10])],
    ['a move straight on', points([0, 0], [10, 0], [20, 0], [30, 0]), points([40, 0])],
    ['a sharp turn back', points([0, 0], [10, 0], [20, 0], [30, 20]), points([0, 20])],
    ['three moves in one event', points([0, 0], [10, 5], [20, 0]), points([25, 10], [20, 20], [10, 25])],
  ])('%s: every piece of ink drawn or taken away lies inside, width and all', (_, before, added) => {
    const width = 4;
    const after = [...before, ...added];
    const box = inkChangedBy(after, added.length, width)!;
    const key = (piece: Piece) => JSON.stringify(piece);
    const old = piecesOf(before);
    const now = piecesOf(after);
    const changed = [...old.filter((piece) => !now.some((other) => key(other) === key(piece))), ...now.filter((piece) => !old.some((other) => key(other) === key(piece)))];
    expect(changed.length).toBeGreaterThan(0);
    for (const piece of changed) {
      for (let t = 0; t <= 1; t += 0.125) {
        const { x, y } = along(piece, t);
        expect(x - width / 2).toBeGreaterThanOrEqual(box.x);
        expect(y - width / 2).toBeGreaterThanOrEqual(box.y);
        expect(x + width / 2).toBeLessThanOrEqual(box.x + box.width);
        expect(y + width / 2).toBeLessThanOrEqual(box.y + box.height);
      }
    }
  });

  it('leaves out the ink that stays', () => {
    expect(inkChangedBy(line(0, 100), 1, 2)).toEqual({ x: 98 - 1.01, y: 50 - 1.01, width: 2 + 2.02, height: 2.02 });
  });
});

describe('joinsDrawing', () => {
  const rect = { x: 100, y: 100, width: 50, height: 20 };
  const run: DrawingRun = { id: 'd', page: 3, colour: '#000000', width: 4, endedAt: 10_000 };
  const stroke = { page: 3, colour: '#000000', width: 4, startedAt: 10_500, first: { x: 61, y: 110 } };
  it.each([
    ['39 units left of the box', {}, true],
    ['41 units left of the box', { first: { x: 59, y: 110 } }, false],
    ['inside the box', { first: { x: 120, y: 110 } }, true],
    ['1,500 ms after the last stroke', { startedAt: 11_500 }, true],
    ['2 s after the last stroke', { startedAt: 12_000 }, false],
    ['another colour', { colour: '#dc2626' }, false],
    ['another width', { width: 8 }, false],
    ['another page', { page: 4 }, false],
  ])('a stroke starting %s: %s', (_name, change, joins) => {
    expect(joinsDrawing(run, { ...stroke, ...change }, rect)).toBe(joins);
  });
});

describe('eraseAlong', () => {
  it('cuts a straight stroke in two through its middle', () => {
    const cut = eraseAlong(drawing([line(10, 90)]), { x: 50, y: 50 }, 5);
    expect(cut?.data.paths).toHaveLength(2);
    const strokes = cut!.data.paths.map((path) => path.points.map((point) => point.x + cut!.data.rect.x));
    expect(Math.max(...strokes[0]!)).toBeLessThan(44);
    expect(Math.min(...strokes[1]!)).toBeGreaterThan(56);
  });

  it('shrinks the box when an end is erased', () => {
    const cut = eraseAlong(drawing([line(10, 90)]), { x: 90, y: 50 }, 5);
    expect(cut?.data.paths).toHaveLength(1);
    expect(cut!.data.rect.x + cut!.data.rect.width).toBeLessThan(86);
    expect(cut!.data.rect.x).toBe(9);
  });

  it.each([
    ['a point beyond the reach leaves the drawing itself', { x: 50, y: 70 }, 'same'],
    ['a touched dot disappears', { x: 200, y: 200 }, 'gone'],
  ])('%s', (_name, point, outcome) => {
    const original = outcome === 'gone' ? drawing([[{ x: 200, y: 200 }, { x: 200.01, y: 200.01 }]]) : drawing([line(10, 90)]);
    const cut = eraseAlong(original, point, 5);
    if (outcome === 'same') expect(cut).toBe(original);
    else expect(cut).toBeNull();
  });

  it('keeps untouched strokes whole', () => {
    const original = drawing([line(10, 90), line(10, 90, 100)]);
    const cut = eraseAlong(original, { x: 50, y: 100 }, 3);
    expect(cut?.data.paths).toHaveLength(3);
    expect(cut!.data.paths[0]!.points).toHaveLength(81);
  });
});

describe('pen input rules', () => {
  const idle: TouchStart = { penDown: false, sincePenUp: Infinity, penSeen: false, mode: 'idle', fingerStroke: false, touchesDown: 0 };
  it.each<[string, Partial<TouchStart>, string]>([
    ['a palm while the pen is down', { penDown: true }, 'ignore'],
    ['a palm 200 ms after the pen lifted', { sincePenUp: 200 }, 'ignore'],
    ['a finger while the mouse draws', { mode: 'draw' }, 'ignore'],
    ['a finger after a pen was used', { penSeen: true }, 'pan'],
    ['a finger during a scroll', { mode: 'pan', touchesDown: 1 }, 'pan'],
    ['a second finger during a finger stroke', { mode: 'draw', fingerStroke: true, touchesDown: 1 }, 'cancel-and-pan'],
    ['the first finger', {}, 'draw'],
    ['a finger 300 ms after the pen lifted', { sincePenUp: 300 }, 'draw'],
  ])('classifyTouchStart: %s', (_name, change, decision) => {
    expect(classifyTouchStart({ ...idle, ...change })).toBe(decision);
  });

  it.each([
    [0, 1, false],
    [5, 32, true],
    [-1, 32, true],
    [2, 2, true],
  ])('isEraserButton(%i, %i) is %s', (button, buttons, eraser) => {
    expect(isEraserButton(button, buttons)).toBe(eraser);
  });

  it.each([
    ['a very large page', 2, 4_000, 5_000, 0.89],
    ['an ordinary page', 2, 800, 1_000, 2],
    ['a huge page', 1, 40_000, 50_000, 0.5],
  ])('backingScale for %s', (_name, ratio, width, height, expected) => {
    expect(backingScale(ratio, width, height)).toBeCloseTo(expected, 2);
  });

  it('maps a client position through the on-screen box scaled mid-gesture, clamped to the page', () => {
    const box = { left: 100, top: 50, width: 400, height: 600 };
    expect(toPagePoint({ x: 300, y: 350 }, box, { width: 800, height: 1_200 }, 2)).toEqual({ x: 200, y: 300 });
    expect(toPagePoint({ x: 0, y: 5_000 }, box, { width: 800, height: 1_200 }, 2)).toEqual({ x: 0, y: 600 });
  });
});
