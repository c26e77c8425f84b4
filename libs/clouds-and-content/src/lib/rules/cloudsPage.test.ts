import { describe, expect, it } from 'vitest';
import { cloudIdsToSave, cloudsPageLoad, collapsedToSave, findCloudsPageRecord, mergeLayout, parseCloudsPage, positionOf } from './cloudsPage';

describe('the saved layout record', () => {
  it.each([
    ['nothing', undefined, {}],
    ['not an object', 'cloudIds', {}],
    ['a list', ['a'], {}],
    ['well-formed fields', { cloudIds: ['a', 'b'], collapsedCloudIds: [], hideItemsInOtherClouds: false }, { cloudIds: ['a', 'b'], collapsedCloudIds: [], hideItemsInOtherClouds: false }],
    ['repeats and other entries', { cloudIds: ['a', 3, 'a', 'b'], collapsedCloudIds: ['x', null, 'x'] }, { cloudIds: ['a', 'b'], collapsedCloudIds: ['x'] }],
    ['an empty order and wrong types', { cloudIds: [7], hideItemsInOtherClouds: 'no', theme: 'dark' }, {}],
  ])('%s', (_, raw, parsed) => {
    expect(parseCloudsPage(raw)).toEqual(parsed);
  });

  it('is the app state whose tags are exactly the realm', () => {
    const record = { tags: { realm: 'CloudsPage' }, state: { cloudIds: ['a'] } };
    expect(findCloudsPageRecord([{ tags: { realm: 'CloudsPage', bookId: 'b' }, state: {} }, record])).toBe(record);
  });
});

describe('the load decision', () => {
  it.each([
    ['waiting', { loaded: false, failed: false, waitedTooLong: false, changedBeforeLoad: false }, { show: false, save: false }],
    ['loaded', { loaded: true, failed: false, waitedTooLong: false, changedBeforeLoad: false }, { show: true, save: true }],
    ['failed', { loaded: false, failed: true, waitedTooLong: false, changedBeforeLoad: false }, { show: true, save: false }],
    ['waited too long', { loaded: false, failed: false, waitedTooLong: true, changedBeforeLoad: false }, { show: true, save: false }],
    ['loaded late, no change yet', { loaded: true, failed: false, waitedTooLong: true, changedBeforeLoad: false }, { show: true, save: true }],
    ['loaded after a visit-only change', { loaded: true, failed: false, waitedTooLong: true, changedBeforeLoad: true }, { show: true, save: false }],
  ])('%s', (_, facts, decision) => {
    expect(cloudsPageLoad(facts)).toEqual(decision);
  });
});

describe('merging and collapsing', () => {
  it('replaces only the changed fields, so quick changes build on each other', () => {
    const first = mergeLayout({ cloudIds: ['a', 'b'], hideItemsInOtherClouds: false }, { collapsedCloudIds: ['a'] });
    expect(mergeLayout(first, { cloudIds: ['b', 'a'] })).toEqual({ cloudIds: ['b', 'a'], collapsedCloudIds: ['a'], hideItemsInOtherClouds: false });
  });

  it.each([
    ['cards in page order', ['c', 'a', 'b'], ['a', 'c'], [], ['c', 'a']],
    ['keeps the hidden ones after them', ['a', 'b'], ['b'], ['gone', 'a', 'hidden'], ['b', 'gone', 'hidden']],
    ['nothing collapsed', ['a'], [], ['a'], []],
  ])('saves the collapsed %s', (_, page, collapsed, saved, expected) => {
    expect(collapsedToSave(page, new Set(collapsed), saved)).toEqual(expected);
  });

  it.each([
    ['nothing saved before', ['b', 'a'], undefined, ['b', 'a']],
    ['keeps the hidden ones after them, in saved order', ['b', 'a'], ['a', 'empty', 'b', 'int'], ['b', 'a', 'empty', 'int']],
  ])('saves the order with %s', (_, page, saved, expected) => {
    expect(cloudIdsToSave(page, saved)).toEqual(expected);
  });

  it.each([
    [true, 'top', 'hide'],
    [false, 'hide', 'bottom'],
    [false, undefined, 'bottom'],
    [false, 'top', 'top'],
    [false, 'name', 'name'],
  ] as const)('a Hide switch %s over %s gives %s', (hide, current, expected) => {
    expect(positionOf(hide, current)).toBe(expected);
  });
});
