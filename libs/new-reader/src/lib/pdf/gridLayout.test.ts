import { describe, expect, it } from 'vitest';
import { cellBox, computeGridLayout, fitScale, mostCommon, type GridLayoutInput, type Size } from './gridLayout';
import { buildSlotMap } from './slotMap';

// A4 portrait at zoom 1 (595 × 842 points) and the same page landscape.
const portrait: Size = { width: 595 * (96 / 72), height: 842 * (96 / 72) };
const landscape: Size = { width: portrait.height, height: portrait.width };

function layoutOf(pages: Record<number, Size>, overrides: Partial<GridLayoutInput> = {}, pageCount = 500) {
  return computeGridLayout({
    outerWidth: 1200,
    outerHeight: 800,
    flow: 'Horizontal',
    continuous: true,
    gutterSize: 16,
    zoom: 1,
    slotMap: buildSlotMap(pageCount),
    pageSizes: new Map(Object.entries(pages).map(([page, size]) => [Number(page), size])),
    threadRoom: 1,
    ...overrides,
  });
}

const around = (first: number, last: number, size = portrait) =>
  Object.fromEntries(Array.from({ length: last - first + 1 }, (_, i) => [first + i, size]));

describe('grid layout', () => {
  it('fits the most common page whole in the view, less one gutter', () => {
    expect(fitScale(0, 0, 1200, 800, 16)).toBe(1);
    // Taller than the view is wide: the height decides.
    expect(fitScale(portrait.width, portrait.height, 1200, 800, 16)).toBeCloseTo((800 - 16) / portrait.height);
    expect(fitScale(landscape.width, landscape.height, 1200, 1200, 16)).toBeCloseTo((1200 - 16) / landscape.width);
    const zoomed = layoutOf(around(1, 3), { zoom: 2 });
    expect(zoomed.g).toBe(32);
    expect(zoomed.v).toBeCloseTo(2 * ((800 - 32) / portrait.height));
  });

  it('lays out a 500-page book opened on page 250 from seven measured pages', () => {
    const layout = layoutOf(around(247, 253));
    const extent = portrait.width * layout.v + 16;
    expect(layout.commonExtent).toBeCloseTo(extent);
    expect(layout.offsetOf(250)).toBeCloseTo(249 * extent);
    expect(layout.offsetOf(1)).toBe(0);
    expect(layout.offsetOf(400)).toBeCloseTo(399 * extent);
    expect(layout.stripLength).toBeCloseTo(500 * extent - 16, 1);
    expect(layout.crossSize).toBeCloseTo(portrait.height * layout.v, 1);
  });

  it('shows one landscape page at its own size and moves only the cells after it', () => {
    const pages = { ...around(1, 10), 5: landscape };
    const layout = layoutOf(pages, {}, 10);
    const allPortrait = layoutOf(around(1, 10), {}, 10);
    expect(layout.mostCommonWidth).toBe(portrait.width);
    for (const slot of [1, 2, 3, 4, 5]) expect(layout.offsetOf(slot)).toBeCloseTo(allPortrait.offsetOf(slot));
    const shift = (landscape.width - portrait.width) * layout.v;
    for (const slot of [6, 8, 10]) expect(layout.offsetOf(slot)).toBeCloseTo(allPortrait.offsetOf(slot) + shift);
    expect(cellBox(layout, 5, false).width).toBeCloseTo(landscape.width * layout.v);
  });

  it('centres the first and last cells with margins, 0 while nothing is measured', () => {
    const layout = layoutOf(around(1, 3), {}, 3);
    const pageOnScreen = portrait.width * layout.v;
    expect(layout.margins.left).toBeCloseTo((1200 - pageOnScreen) / 2);
    expect(layout.margins.right).toBeCloseTo((1200 - pageOnScreen) / 2);
    expect(layout.margins.top).toBeCloseTo((800 - portrait.height * layout.v) / 2);
    expect(layout.gridWidth).toBeCloseTo(layout.stripLength + layout.margins.right);
    expect(layoutOf({}).margins).toEqual({ left: 0, right: 0, top: 0, bottom: 0 });
  });

  it('stacks pages downwards in vertical flow', () => {
    const layout = layoutOf(around(1, 4), { flow: 'Vertical' }, 4);
    expect(layout.offsetOf(3)).toBeCloseTo(2 * (portrait.height * layout.v + 16));
    expect(layout.stripWidth).toBe(layout.crossSize);
    expect(cellBox(layout, 3, false)).toMatchObject({ left: 0, top: layout.offsetOf(3) });
  });

  it('gives an open comment strip its own slot after its page', () => {
    const pages = around(1, 10);
    const layout = layoutOf(pages, { slotMap: buildSlotMap(10, 3) }, 10);
    const thread = layout.threadSize!;
    expect(thread.width).toBeCloseTo(Math.max(0.6 * portrait.width * layout.v, Math.min(340, 1200 - 32)));
    expect(layout.offsetOf(5)).toBeCloseTo(layout.offsetOf(4) + thread.width + 16);
    // Drawn full size, pulled back one gutter towards page 3.
    expect(cellBox(layout, 4, true).left).toBeCloseTo(layout.offsetOf(4) - 16);
    // While the strip opens it takes no room yet.
    const opening = layoutOf(pages, { slotMap: buildSlotMap(10, 3), threadRoom: 0 }, 10);
    expect(opening.offsetOf(5)).toBeCloseTo(opening.offsetOf(4) + 16);
  });

  it('makes every cell at least the view long when pages are not continuous', () => {
    const layout = layoutOf(around(1, 3), { continuous: false }, 3);
    expect(layout.offsetOf(2)).toBe(1200);
  });

  it('takes the value met most often as the common size', () => {
    expect(mostCommon([])).toBe(0);
    expect(mostCommon([3, 5, 5, 3, 5])).toBe(5);
    expect(mostCommon([7, 9])).toBe(7);
  });
});
