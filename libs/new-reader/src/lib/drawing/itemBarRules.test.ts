import { describe, expect, it } from 'vitest';
import type { Annotation } from '@lumenleaf/data';
import { itemBarPlacement, multiBarPlacement, withAudience } from './itemBarRules';

describe('where the bars sit', () => {
  it.each([
    ['above a frame with room, right-aligned', { x: 300, y: 100, width: 100, height: 50 }, 800, { top: 58, right: 400 }],
    ['a dot near the top-left: below, left-aligned', { x: 10, y: 10, width: 20, height: 20 }, 800, { top: 36, left: 10 }],
    ['a frame past the right edge is capped at the page', { x: 700, y: 100, width: 200, height: 50 }, 800, { top: 58, right: 800 }],
    ['exactly room above', { x: 300, y: 42, width: 100, height: 50 }, 800, { top: 0, right: 400 }],
  ])('%s', (_case, frame, pageWidth, place) => {
    expect(itemBarPlacement(frame, pageWidth)).toEqual(place);
  });

  it('puts the bar of several under their union when it has no room above', () => {
    expect(multiBarPlacement({ x: 50, y: 20, width: 900, height: 100 }, 800)).toEqual({ top: 126, right: 800 });
  });
});

describe('withAudience', () => {
  const item = (extra: Partial<Annotation> = {}) => ({ id: 'a', type: 'Path', deleted: false, visibleInClouds: [], visibleToCloudAdmins: [], visibleToUsers: [], ...extra }) as unknown as Annotation;
  it.each([
    ['a student sharing with the cloud waits for review', item(), 'class', true, { visibleInClouds: ['c1'], visibleToCloudAdmins: [], visibleToUsers: [], moderation: { status: 'Pending' } }],
    ['a teacher sharing with the cloud', item(), 'class', false, { visibleInClouds: ['c1'] }],
    ['back to private keeps the review as it was', item({ visibleInClouds: ['c1'], moderation: { status: 'Approved' } }), 'private', true, { visibleInClouds: [], moderation: { status: 'Approved' } }],
  ] as const)('%s', (_case, record, next, student, expected) => {
    expect(withAudience(record, next, 'c1', student)).toMatchObject(expected);
  });

  it.each([
    ['gone', null],
    ['deleted', item({ deleted: true })],
    ['already of that audience', item({ visibleInClouds: ['c1'] })],
  ])('changes nothing for an item %s', (_case, record) => {
    expect(withAudience(record, 'class', 'c1', false)).toBeUndefined();
  });
});
