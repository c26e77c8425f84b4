import { describe, expect, it } from 'vitest';
import type { Annotation } from '@lumenleaf/data';
import { moveBy, unionRect } from './groupRules';
import { areaColourOf, areaStyleOf, colourOf, itemName, restyle, styleKind, widthOf, type Restyle } from './selectionRules';
import { pathDataFromStrokes } from './strokeGeometry';

const base = { id: 'i', author: 'u', book: 'b', created: '', updated: '', deleted: false };
const area = (type: 'Rectangle' | 'Circle', fill: string, stroke: string, strokeWidth: number) =>
  ({ ...base, type, data: { rect: { x: 10, y: 10, width: 50, height: 20 }, fill, stroke, strokeWidth } }) as Annotation;
const drawing = (strokeWidth = 2) =>
  ({ ...base, type: 'Path', data: { stroke: '#000000', strokeWidth, ...pathDataFromStrokes([[{ x: 10, y: 50 }, { x: 30, y: 50 }]], strokeWidth) } }) as Annotation;
const textBox = { ...base, type: 'OverlayText', data: { rect: { x: 0, y: 0, width: 10, height: 10 }, fill: '#000000', text: 'Hi' } } as unknown as Annotation;
const image = { ...base, type: 'Image', data: { rect: { x: 0, y: 0, width: 10, height: 10 }, url: '' } } as Annotation;
const dataOf = (item: Annotation) => item.data as Record<string, unknown>;

describe('reading a style', () => {
  it.each([
    ['a filled highlight', area('Rectangle', '#facc1559', '#00000000', 0), 'filled', '#facc15'],
    ['an outlined highlight', area('Circle', '#00000000', '#16a34a', 4), 'outline', '#4ade80'],
    ['an outline with a clear fill in capitals', area('Rectangle', 'TRANSPARENT', '#CA8A04', 4), 'outline', '#facc15'],
    ['an outline whose stroke is no area colour', area('Rectangle', 'none', '#123456', 4), 'outline', undefined],
    ['a clear fill without a line', area('Rectangle', '#00000000', '#16a34a', 0), 'filled', undefined],
  ])('%s', (_name, item, style, colour) => {
    expect(areaStyleOf(item)).toBe(style);
    expect(areaColourOf(item)?.value).toBe(colour);
  });

  it.each([
    [drawing(), 'pen', 'Drawing', '#000000', 2],
    [textBox, 'text', 'Text box', '#000000', undefined],
    [image, 'none', 'Image', undefined, undefined],
  ])('%#: kind, name, colour and width', (item, kind, name, colour, width) => {
    expect([styleKind(item), itemName(item), colourOf(item), widthOf(item)]).toEqual([kind, name, colour, width]);
  });
});

describe('restyle', () => {
  it.each<[string, Annotation, Restyle, Record<string, unknown> | 'unchanged', string?]>([
    ['a colour on a drawing', drawing(), { colour: '#dc2626' }, { stroke: '#dc2626' }],
    ['a colour on a text box', textBox, { colour: '#1d4ed8' }, { fill: '#1d4ed8' }],
    ['a colour on an image', image, { colour: '#1d4ed8' }, 'unchanged'],
    ['a width on a drawing, its box rebuilt', drawing(2), { width: 8 }, { strokeWidth: 8, rect: { x: 6, y: 46, width: 28, height: 8 } }],
    ['a width on a highlight', area('Rectangle', '#facc1559', '#00000000', 0), { width: 8 }, 'unchanged'],
    ['an area colour keeping the outline', area('Rectangle', '#00000000', '#16a34a', 4), { areaColour: '#60a5fa' }, { fill: '#00000000', stroke: '#2563eb', strokeWidth: 4 }],
    ['Filled on an outline', area('Rectangle', '#00000000', '#123456', 4), { areaColour: '#facc15', areaStyle: 'filled' }, { fill: '#facc1559', stroke: '#00000000', strokeWidth: 0 }],
    ['the ellipse on a rectangle', area('Rectangle', '#facc1559', '#00000000', 0), { areaShape: 'Circle' }, {}, 'Circle'],
    ['its own shape', area('Circle', '#facc1559', '#00000000', 0), { areaShape: 'Circle' }, 'unchanged'],
    ['an area colour on a drawing', drawing(), { areaColour: '#facc15' }, 'unchanged'],
  ])('%s', (_name, item, change, data, type) => {
    const next = restyle(item, change);
    if (data === 'unchanged') {
      expect(next).toBe(item);
      return;
    }
    expect(dataOf(next)).toMatchObject(data);
    expect(next.type).toBe(type ?? item.type);
    expect(next.clientUpdated).toEqual(expect.any(String));
  });

  it('keeps the points of a thicker drawing inside its box', () => {
    const next = restyle(drawing(2), { width: 8 });
    expect((next.data as { paths: { points: { x: number }[] }[] }).paths[0]!.points.map((point) => point.x)).toEqual([4, 24]);
  });
});

describe('moving items together', () => {
  it.each<[string, Annotation, number, number, { x: number; y: number } | 'same']>([
    ['moves only the box', drawing(), 5.555, -2, { x: 14.56, y: 47 }],
    ['leaves an unmoved item as it is', drawing(), 0, 0, 'same'],
  ])('moveBy %s', (_name, item, dx, dy, rect) => {
    const moved = moveBy(item, dx, dy);
    if (rect === 'same') expect(moved).toBe(item);
    else {
      expect((moved.data as { rect: object }).rect).toMatchObject(rect);
      expect((moved.data as { paths: unknown }).paths).toBe((item.data as { paths: unknown }).paths);
    }
  });

  it('unionRect is the box round them all, and nothing for none', () => {
    expect(unionRect([{ x: 10, y: 10, width: 10, height: 10 }, { x: 30, y: 0, width: 5, height: 40 }])).toEqual({ x: 10, y: 0, width: 25, height: 40 });
    expect(unionRect([])).toBeUndefined();
  });
});
