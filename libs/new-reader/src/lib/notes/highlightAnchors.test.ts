import { describe, expect, it } from 'vitest';
import type { Annotation } from '@lumenleaf/data';
import { anchorRects, boundingBox, dropDuplicateRects, screenBoxes } from './highlightAnchors';
import { drawableHighlights, highlightAt } from './PDFHighlightsRenderer';

const box = (x: number, y: number, width = 40, height = 10) => ({ x, y, width, height, left: x, top: y, right: x + width, bottom: y + height });

describe('the 5 px rule', () => {
  it.each([
    ['4 px apart both ways: one', [box(0, 0), box(4, 4)], [[0, 0]]],
    ['5 px apart in x: both', [box(0, 0), box(5, 4)], [[0, 0], [5, 4]]],
    ['5 px apart in y: both', [box(0, 0), box(0, 5)], [[0, 0], [0, 5]]],
    ['the first of a cluster is kept', [box(10, 10), box(8, 12), box(12, 8)], [[10, 10]]],
  ])('%s', (_case, rects, kept) => {
    expect(dropDuplicateRects(rects).map((rect) => [rect.x, rect.y])).toEqual(kept);
  });
});

describe('PDF anchors across zoom', () => {
  it('stores three lines selected at zoom 2 at half their screen size, and draws them again where the text is at zoom 1', () => {
    const layer = { left: 100, top: 50 };
    const lines = [box(120, 70, 200, 24), box(110, 100, 300, 24), box(110, 130, 80, 24)];
    const stored = anchorRects(lines, layer, 2);
    expect(stored).toEqual([
      { x: 10, y: 10, left: 10, top: 10, right: 110, bottom: 22, width: 100, height: 12 },
      { x: 5, y: 25, left: 5, top: 25, right: 155, bottom: 37, width: 150, height: 12 },
      { x: 5, y: 40, left: 5, top: 40, right: 45, bottom: 52, width: 40, height: 12 },
    ]);
    const atZoom1 = screenBoxes(stored, { left: 100, top: 50 }, 1);
    expect(atZoom1[0]).toEqual({ left: 110, top: 60, width: 100, height: 12 });
    expect(boundingBox(screenBoxes(stored, layer, 2))).toMatchObject({ left: 110, top: 70, right: 410, bottom: 154 });
    expect(anchorRects(lines, layer, 0)[0]!.width).toBe(200);
  });
});

describe('picking a PDF highlight', () => {
  const note = (id: string, rects: unknown, type = 'Text') => ({ id, type, color: '#FFF100', data: { rects } }) as unknown as Annotation;
  const notes = [
    note('under', [box(0, 0, 100, 20)]),
    note('over', [box(50, 10, 100, 20)]),
    note('empty', []),
    note('drawing', [box(0, 0, 500, 500)], 'Path'),
    note('malformed', [{ x: 'a' }, null]),
    { id: 'no-data', type: 'Text' } as unknown as Annotation,
  ];
  it('draws only text highlights with usable rectangles', () => {
    expect(drawableHighlights(notes).map((highlight) => highlight.id)).toEqual(['under', 'over']);
  });

  it.each([
    ['the overlap selects the one drawn later', 60, 15, 1, 'over'],
    ['the lower one alone', 10, 5, 1, 'under'],
    ['an edge counts', 100, 20, 1, 'over'],
    ['empty page space', 300, 300, 1, undefined],
    ['the same words at zoom 2', 20, 10, 2, 'under'],
  ])('%s', (_case, x, y, scale, id) => {
    expect(highlightAt(drawableHighlights(notes), x, y, scale)).toBe(id);
  });
});
