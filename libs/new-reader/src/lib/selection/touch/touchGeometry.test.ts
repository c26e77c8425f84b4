import { describe, expect, it } from 'vitest';
import { dropWebKitDuplicates, type Box } from './touchGeometry';

const box = (left: number, top: number, width: number, height: number): Box => ({ left, top, width, height, right: left + width, bottom: top + height });

describe('dropWebKitDuplicates', () => {
  const line1 = box(10, 0, 200, 20);
  const line2 = box(10, 20, 120, 20);
  it.each([
    { name: 'two lines stay', rects: [line1, line2], kept: [line1, line2] },
    { name: 'a box holding a word of its line goes', rects: [box(10, 0, 200, 20), box(50, 2, 30, 16), line2], kept: [box(50, 2, 30, 16), line2] },
    { name: 'a box below the last one goes', rects: [line1, box(10, 40, 50, 20), line2], kept: [line1, line2] },
    { name: 'on the last bottom, more than 1 px right of the last box goes', rects: [line1, box(140, 20, 20, 20), line2], kept: [line1, line2] },
    { name: 'on the last bottom, up to 1 px right stays', rects: [line1, box(100, 20, 31, 20), line2], kept: [line1, box(100, 20, 31, 20), line2] },
    { name: 'an equal box is no duplicate of it', rects: [line1, { ...line1 }, line2], kept: [line1, { ...line1 }, line2] },
    { name: 'a box holding only a sliver stays', rects: [line1, box(60, 2, 1, 16), line2], kept: [line1, box(60, 2, 1, 16), line2] },
    { name: 'none', rects: [], kept: [] },
  ])('$name', ({ rects, kept }) => {
    expect(dropWebKitDuplicates(rects)).toEqual(kept);
  });
});
