import { describe, expect, it } from 'vitest';
import type { PathAnnotation } from '@lumenleaf/data';
import { canGroup, canUngroup, groupPaths, ungroupPath } from './groupingRules';

const drawing = (id: string, rect: { x: number; y: number }, strokes: { x: number; y: number }[][], extra: Partial<PathAnnotation> = {}, data: Partial<PathAnnotation['data']> = {}) =>
  ({
    id,
    type: 'Path',
    author: 'me',
    book: 'b1',
    created: '2026-01-01T00:00:00.000Z',
    updated: '2026-01-01T00:00:00.000Z',
    deleted: false,
    location: { pageNumber: 1 },
    visibleInClouds: [],
    visibleToUsers: [],
    ...extra,
    data: { stroke: '#000000', strokeWidth: 2, rect: { ...rect, width: 0, height: 0 }, paths: strokes.map((points) => ({ points })), ...data },
  }) as PathAnnotation;

const line = (x: number) => [
  { x, y: 0 },
  { x, y: 10 },
];

describe('canGroup', () => {
  const a = drawing('a', { x: 0, y: 0 }, [line(1)]);
  it.each([
    ['two of the user’s black drawings', [a, drawing('b', { x: 50, y: 0 }, [line(1)])], { ok: true, recolours: false }],
    ['a black and a red one', [a, drawing('b', { x: 50, y: 0 }, [line(1)], {}, { stroke: '#DC2626' })], { ok: true, recolours: true }],
    ['another width', [a, drawing('b', { x: 50, y: 0 }, [line(1)], {}, { strokeWidth: 8 })], { ok: true, recolours: true }],
    ['the same colour in capitals', [a, drawing('b', { x: 50, y: 0 }, [line(1)], {}, { stroke: '#000000'.toUpperCase() })], { ok: true, recolours: false }],
    ['one only', [a], { ok: false, recolours: false }],
    ['a text box among them', [a, { ...drawing('b', { x: 0, y: 0 }, []), type: 'OverlayText' } as unknown as PathAnnotation], { ok: false, recolours: false }],
    ['another page', [a, drawing('b', { x: 0, y: 0 }, [line(1)], { location: { pageNumber: 2 } })], { ok: false, recolours: false }],
    ['someone else’s', [a, drawing('b', { x: 0, y: 0 }, [line(1)], { author: 'other' })], { ok: false, recolours: false }],
    ['shared with another cloud', [a, drawing('b', { x: 0, y: 0 }, [line(1)], { visibleInClouds: ['c1'] })], { ok: false, recolours: false }],
    ['under review apart', [a, drawing('b', { x: 0, y: 0 }, [line(1)], { moderation: { status: 'Pending' } })], { ok: false, recolours: false }],
  ])('%s', (_case, items, check) => {
    expect(canGroup(items, 'me')).toEqual(check);
  });

  it('is never ok without a user', () => {
    expect(canGroup([a, a], undefined).ok).toBe(false);
  });
});

describe('groupPaths and ungroupPath', () => {
  it('keeps the first drawing with every stroke in page coordinates at its width', () => {
    const first = drawing('a', { x: 10, y: 10 }, [line(1)], { visibleInClouds: ['c1'] });
    const second = drawing('b', { x: 100, y: 50 }, [line(0)], { visibleInClouds: ['c1'] }, { stroke: '#dc2626', strokeWidth: 8 });
    const { kept, removed } = groupPaths([first, second]);
    expect(removed).toEqual(['b']);
    expect(kept.id).toBe('a');
    expect(kept.visibleInClouds).toEqual(['c1']);
    expect(kept.data).toMatchObject({ stroke: '#000000', strokeWidth: 2, rect: { x: 10, y: 9, width: 91, height: 52 } });
    expect(kept.data.paths.map((path) => path.points)).toEqual([
      [
        { x: 1, y: 1 },
        { x: 1, y: 11 },
      ],
      [
        { x: 90, y: 41 },
        { x: 90, y: 51 },
      ],
    ]);
  });

  it('splits three strokes into three drawings: the first keeps the id, none keeps the review', () => {
    const three = drawing('a', { x: 10, y: 10 }, [line(0), line(20), line(40)], { moderation: { status: 'Approved' }, visibleInClouds: ['c1'] });
    let next = 0;
    const parts = ungroupPath(three, () => `new${++next}`);
    expect(parts.map((part) => part.id)).toEqual(['a', 'new1', 'new2']);
    expect(parts.map((part) => part.data.rect)).toEqual([
      { x: 9, y: 9, width: 2, height: 12 },
      { x: 29, y: 9, width: 2, height: 12 },
      { x: 49, y: 9, width: 2, height: 12 },
    ]);
    expect(parts.every((part) => part.data.paths.length === 1 && part.data.stroke === '#000000' && part.visibleInClouds?.[0] === 'c1')).toBe(true);
    expect(parts.slice(1).every((part) => part.moderation === undefined && part.created !== three.created)).toBe(true);
    expect(parts[0]!.created).toBe(three.created);
  });

  it.each([
    ['a drawing of two strokes', drawing('a', { x: 0, y: 0 }, [line(0), line(5)]), true],
    ['a drawing of one', drawing('a', { x: 0, y: 0 }, [line(0)]), false],
    ['no item', undefined, false],
  ])('canUngroup: %s', (_case, item, can) => {
    expect(canUngroup(item)).toBe(can);
  });
});
