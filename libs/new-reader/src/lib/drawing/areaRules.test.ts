import { describe, expect, it } from 'vitest';
import { itemsInBox, oldestFirst, regionFromDrag } from './areaRules';
import { AREA_COLOURS } from './drawingSession';
import { areaPaint } from './selectionRules';

const page = { width: 600, height: 800 };

describe('regionFromDrag', () => {
  it.each([
    ['5 × 40 is a tap', { x: 100, y: 100 }, { x: 105, y: 140 }, undefined],
    ['40 × 5 is a tap', { x: 100, y: 100 }, { x: 140, y: 105 }, undefined],
    ['6 × 6 is a region', { x: 100, y: 100 }, { x: 106, y: 106 }, { x: 100, y: 100, width: 6, height: 6 }],
    ['dragged up and left', { x: 200, y: 300 }, { x: 150, y: 250 }, { x: 150, y: 250, width: 50, height: 50 }],
    ['clipped at the page edge', { x: 550, y: 700 }, { x: 680, y: 900 }, { x: 550, y: 700, width: 50, height: 100 }],
    ['clipped above and left of the page', { x: -20, y: -30 }, { x: 40, y: 40 }, { x: 0, y: 0, width: 40, height: 40 }],
    ['a drag wholly beyond the edge leaves nothing', { x: 620, y: 100 }, { x: 700, y: 200 }, undefined],
    ['rounded to hundredths', { x: 10.005, y: 10.333 }, { x: 20.456, y: 30.777 }, { x: 10.01, y: 10.33, width: 10.45, height: 20.44 }],
  ])('%s', (_case, start, end, region) => {
    expect(regionFromDrag(start, end, page)).toEqual(region);
  });
});

describe('areaPaint', () => {
  const yellow = AREA_COLOURS[0];
  it.each([
    ['filled', { fill: '#facc1559', stroke: '#00000000', strokeWidth: 0 }],
    ['outline', { fill: '#00000000', stroke: '#ca8a04', strokeWidth: 4 }],
  ] as const)('%s yellow', (style, paint) => {
    expect(areaPaint(style, yellow)).toEqual(paint);
  });
});

describe('itemsInBox', () => {
  const item = (id: string, rect?: { x: number; y: number; width: number; height: number }) => ({ id, data: rect ? { rect } : {} });
  const items = [
    item('inside', { x: 20, y: 20, width: 10, height: 10 }),
    item('across', { x: 90, y: 90, width: 40, height: 40 }),
    item('touching the edge only', { x: 100, y: 20, width: 10, height: 10 }),
    // A dot: its rect is tiny, though the grab frame it is picked up by is larger.
    item('dot beside', { x: 104, y: 50, width: 2, height: 2 }),
    item('no rect'),
  ];
  it('takes the items whose own rect overlaps the region, strictly', () => {
    expect(itemsInBox(items, { x: 0, y: 0, width: 100, height: 100 }).map((found) => found.id)).toEqual(['inside', 'across']);
  });

  it('sorts oldest first by the client time, else the server time', () => {
    const made = [
      { id: 'b', clientCreated: '2026-01-02T00:00:00.000Z' },
      { id: 'c', created: '2026-01-01T00:00:00.000Z' },
      { id: 'a', clientCreated: '2025-12-31T00:00:00.000Z', created: '2026-02-01T00:00:00.000Z' },
    ];
    expect(oldestFirst(made).map((found) => found.id)).toEqual(['a', 'c', 'b']);
  });
});
