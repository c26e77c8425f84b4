import { describe, expect, it } from 'vitest';
import { bufferedSlots, buildSlotMap } from './slotMap';

describe('slot map', () => {
  it('is the pages themselves without a comment strip', () => {
    const map = buildSlotMap(10);
    expect(map.numSlots).toBe(10);
    expect([map.slotOfPage(4), map.pageOfSlot(4), map.slotOfThread()]).toEqual([4, 4, undefined]);
    expect(map.slotInfo(11)).toBeUndefined();
  });

  it('puts an open strip after its page and moves the later pages on', () => {
    const map = buildSlotMap(10, 3);
    expect(map.numSlots).toBe(11);
    expect(map.slotInfo(4)).toEqual({ type: 'thread', pageNumber: 3 });
    expect(map.slotInfo(5)).toEqual({ type: 'page', pageNumber: 4 });
    expect(map.slotInfo(11)).toEqual({ type: 'page', pageNumber: 10 });
    expect(map.pageOfSlot(4)).toBe(3);
    expect(map.slotOfPage(3)).toBe(3);
    expect(map.slotOfPage(4)).toBe(5);
    expect(map.slotOfThread()).toBe(4);
  });

  it.each([0, 11, -1, 2.5])('ignores a strip for page %s of a 10-page book', (page) => {
    const map = buildSlotMap(10, page);
    expect(map.numSlots).toBe(10);
    expect(map.slotOfThread()).toBeUndefined();
    expect(map.slotOfPage(7)).toBe(7);
  });

  it('clamps the page of a slot outside the book', () => {
    const map = buildSlotMap(10);
    expect(map.pageOfSlot(0)).toBe(1);
    expect(map.pageOfSlot(40)).toBe(10);
  });
});

describe('buffered slots', () => {
  it('fetches outwards from the current slot, within the book', () => {
    expect(bufferedSlots(250, 3, 500)).toEqual([250, 251, 249, 252, 248, 253, 247]);
    expect(bufferedSlots(1, 3, 500)).toEqual([1, 2, 3, 4]);
    expect(bufferedSlots(500, 3, 500)).toEqual([500, 499, 498, 497]);
    expect(bufferedSlots(1, 3, 1)).toEqual([1]);
  });
});
