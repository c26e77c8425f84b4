import { describe, expect, it } from 'vitest';
import { computeGridLayout, type Size } from './gridLayout';
import { pinchZoom, scrollShare, scrollToSlot, slotToScroll, wheelZoom, zoomedScroll } from './navigationMath';
import { buildSlotMap } from './slotMap';

const portrait: Size = { width: 794, height: 1123 };
const landscape: Size = { width: 1123, height: 794 };

function layoutOf(pages: number[], pageCount: number, extra: Record<number, Size> = {}, threadPage?: number) {
  const sizes = new Map<number, Size>(pages.map((page) => [page, extra[page] ?? portrait]));
  return computeGridLayout({
    outerWidth: 1000,
    outerHeight: 800,
    flow: 'Horizontal',
    continuous: true,
    gutterSize: 16,
    zoom: 1,
    slotMap: buildSlotMap(pageCount, threadPage),
    pageSizes: sizes,
    threadRoom: 1,
  });
}

describe('slot and scroll', () => {
  it('centres a measured slot and finds it again from its scroll', () => {
    const layout = layoutOf([247, 248, 249, 250, 251, 252, 253], 500);
    const scroll = slotToScroll(layout, 250);
    const cell = layout.cellOfSlot(250)!;
    expect(scroll + layout.outerWidth / 2).toBeCloseTo(layout.margins.left + cell.offset + (cell.width * layout.v) / 2);
    expect(scrollToSlot(layout, scroll)).toBe(250);
    expect(scrollToSlot(layout, scroll + layout.commonExtent * 0.4)).toBe(250);
    expect(scrollToSlot(layout, scroll + layout.commonExtent * 0.6)).toBe(251);
  });

  it('reaches unmeasured slots by the common extent from the nearest measured one', () => {
    const layout = layoutOf([247, 248, 249, 250, 251, 252, 253], 500);
    expect(slotToScroll(layout, 400) - slotToScroll(layout, 253)).toBeCloseTo(147 * layout.commonExtent);
    expect(scrollToSlot(layout, slotToScroll(layout, 400))).toBe(400);
    expect(scrollToSlot(layout, slotToScroll(layout, 10))).toBe(10);
  });

  it('keeps every slot a round trip away in a book with a landscape page', () => {
    const layout = layoutOf([1, 2, 3, 4, 5, 6, 7, 8], 8, { 4: landscape });
    for (let slot = 1; slot <= 8; slot++) expect(scrollToSlot(layout, slotToScroll(layout, slot))).toBe(slot);
  });

  it('never gives a slot below 1', () => {
    const layout = layoutOf([1, 2, 3], 3);
    expect(scrollToSlot(layout, -5000)).toBe(1);
  });

  it('measures the scroll share from the leading margin over the strip size', () => {
    const layout = layoutOf([1, 2, 3], 3);
    const share = scrollShare(layout, { x: layout.margins.left + layout.stripWidth / 2, y: layout.margins.top });
    expect(share.x).toBeCloseTo(0.5, 2);
    expect(share.y).toBe(0);
  });
});

describe('zoom', () => {
  it('keeps the point under the origin in place', () => {
    const layout = layoutOf([1, 2, 3], 3);
    const previous = { x: 800, y: 40 };
    const origin = { x: 300, y: 200 };
    const next = zoomedScroll(previous, 2, layout, origin);
    // The grid point under the origin was previous + origin; at twice the size it is under the origin again.
    expect(next.x - layout.margins.left + origin.x).toBeCloseTo((previous.x + origin.x) * 2, 0);
    expect(next.y - layout.margins.top + origin.y).toBeCloseTo((previous.y + origin.y) * 2, 0);
  });

  it('takes the negative margin as the previous position when it is exactly 0', () => {
    const layout = layoutOf([1, 2, 3], 3);
    const next = zoomedScroll({ x: 0, y: 0 }, 1.5, layout, { x: 0, y: 0 });
    expect(next.x).toBe(Math.round(-layout.margins.left * 1.5 + layout.margins.left));
  });

  it.each([
    [1, -100, 1.25],
    [2, 100, 1.75],
    [3.5, -400, 4],
    [1.2, 400, 1],
  ])('Ctrl with the wheel from %s by %s gives %s', (scale, deltaY, expected) => {
    expect(wheelZoom(scale, deltaY)).toBeCloseTo(expected);
  });

  it('pinches within the limits', () => {
    expect(pinchZoom(1.5, 100, 200)).toBe(3);
    expect(pinchZoom(3, 100, 200)).toBe(4);
    expect(pinchZoom(1.5, 200, 100)).toBe(1);
  });
});
