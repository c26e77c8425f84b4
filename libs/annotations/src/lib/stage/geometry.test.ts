import { describe, expect, it } from 'vitest';
import { draggedRect, framePlacement, grabRect, minSizeOf, resizedRect, scaleRect, stackLevel } from './geometry';

const S = 96 / 72;

describe('the grab frame', () => {
  it.each([
    ['a pen dot grows to 50 × 50 about its centre', 'Path', { x: 100, y: 200, width: 4, height: 4 }, undefined, { x: 77, y: 177, width: 50, height: 50 }],
    ['a large drawing keeps its rect', 'Path', { x: 10, y: 10, width: 80, height: 60 }, undefined, { x: 10, y: 10, width: 80, height: 60 }],
    ['a thin line grows only across', 'Path', { x: 0, y: 10, width: 120, height: 10 }, undefined, { x: 0, y: -10, width: 120, height: 50 }],
    ['a text box keeps its own rect', 'OverlayText', { x: 5, y: 5, width: 20, height: 10 }, undefined, { x: 5, y: 5, width: 20, height: 10 }],
    ['a clip shown as a button grows to 28 × 28', 'Media', { x: 10, y: 10, width: 20, height: 20 }, { variant: 'Icon' }, { x: 6, y: 6, width: 28, height: 28 }],
    ['an embedded clip grows to 150 × 30', 'Media', { x: 10, y: 10, width: 100, height: 30 }, { variant: 'Embedded' }, { x: -15, y: 10, width: 150, height: 30 }],
    ['an unknown type has no minimum', 'Sticker', { x: 1, y: 2, width: 3, height: 4 }, undefined, { x: 1, y: 2, width: 3, height: 4 }],
  ])('%s', (_, type, rect, data, expected) => {
    expect(grabRect(type, rect, data)).toEqual(expected);
  });

  it('reads each type’s minimum', () => {
    expect(minSizeOf('Image')).toEqual({ minWidth: 100, minHeight: 100 });
    expect(minSizeOf('Rectangle')).toEqual({ minWidth: 10, minHeight: 10 });
    expect(minSizeOf('Media', { variant: 'Icon' })).toEqual({ minWidth: 28, minHeight: 28 });
    expect(minSizeOf('Text')).toEqual({ minWidth: 0, minHeight: 0 });
  });
});

describe('scaling a rect', () => {
  it.each([
    ['scales every number', 2, { x: 1, y: 2, width: 3, height: 4 }, { x: 2, y: 4, width: 6, height: 8 }],
    ['a zero width comes out 1 px', 2, { x: 0, y: 3, width: 0, height: 4 }, { x: 0, y: 6, width: 1, height: 8 }],
    ['a zero height comes out 1 px, a zero x stays 0', 3, { x: 0, y: 0, width: 2, height: 0 }, { x: 0, y: 0, width: 6, height: 1 }],
  ])('%s', (_, k, rect, expected) => {
    expect(scaleRect(k, rect)).toEqual(expected);
  });
});

describe('what a finished gesture makes of the rect', () => {
  const dot = { x: 100, y: 200, width: 4, height: 4 };

  it('puts a padded dot in the middle of its frame', () => {
    const placed = framePlacement('Path', dot, undefined, S);
    expect(placed.padded).toBe(true);
    expect(placed.padX).toBeCloseTo(23 * S);
    expect(placed.frame.width).toBeCloseTo(50 * S);
  });

  it('moves a dot dragged 100 px right by 75 units at zoom 1', () => {
    const { frame, padX, padY } = framePlacement('Path', dot, undefined, S);
    const moved = draggedRect(dot, { x: frame.x + 100, y: frame.y }, padX, padY, S);
    expect(moved!.x).toBeCloseTo(175);
    expect(moved!.y).toBeCloseTo(200);
    expect(moved!.width).toBe(4);
  });

  it.each([
    ['a drag back to the start', () => draggedRect({ x: 30, y: 60, width: 10, height: 10 }, { x: 40, y: 80 }, 0, 0, S)],
    ['a resize to the same size', () => resizedRect({ x: 30, y: 60, width: 75, height: 75 }, { x: 40, y: 80 }, { width: 100, height: 100 }, S)],
  ])('reports nothing after %s', (_, gesture) => {
    expect(gesture()).toBeUndefined();
  });

  it('counts a missing size as 1 px after a resize', () => {
    expect(resizedRect({ x: 0, y: 0, width: 5, height: 5 }, { x: 0, y: 0 }, { width: 0 }, 2)).toEqual({ x: 0, y: 0, width: 0.5, height: 0.5 });
  });

  it.each([
    [false, true, 125],
    [false, undefined, 135],
    [true, true, 135],
  ])('stacks an item (editable %s, below content %s) at %i', (editable, below, level) => {
    expect(stackLevel(editable, below)).toBe(level);
  });
});
