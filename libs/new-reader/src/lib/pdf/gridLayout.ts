// The page strip's layout: where each slot sits and how large the strip is, from the measured pages,
// the view's size, the settings and the zoom. Pages not measured yet count as the most common size, so a
// book of any length lays out at once; only 2 × bufferSize + 1 slots are ever drawn.
import type { SlotMap } from './slotMap';

export type Flow = 'Horizontal' | 'Vertical';

export interface Size {
  width: number;
  height: number;
}

/** PDF points to CSS pixels at 96 per inch. */
export const CSS_PIXELS_PER_POINT = 96 / 72;

export interface GridLayoutInput {
  outerWidth: number;
  outerHeight: number;
  flow: Flow;
  continuous: boolean;
  gutterSize: number;
  /** The committed zoom factor (1 = the most common page fitted to the view). */
  zoom: number;
  slotMap: SlotMap;
  /** Page sizes at zoom 1 by page number, measured or estimated. */
  pageSizes: ReadonlyMap<number, Size>;
  /** 0 during the first frames of a comment strip's opening, 1 otherwise. */
  threadRoom: number;
}

export interface KnownCell extends Size {
  slot: number;
  /** Along the flow, on screen, gutter included. */
  extent: number;
  /** Along the flow, from the grid box's leading edge. */
  offset: number;
}

export interface GridLayout {
  flow: Flow;
  /** Screen gutter. */
  g: number;
  fitScale: number;
  /** View scale: fit scale × zoom. */
  v: number;
  mostCommonWidth: number;
  mostCommonHeight: number;
  /** A page of the most common size along the flow, on screen, gutter included. */
  commonExtent: number;
  /** The comment strip's size on screen, while one is open and a common size exists. */
  threadSize?: Size;
  /** Known cells in slot order. */
  cells: KnownCell[];
  cellOfSlot(slot: number): KnownCell | undefined;
  /** A slot's offset along the flow, from the grid box's leading edge. */
  offsetOf(slot: number): number;
  /** A slot's size at zoom 1 (the common size while unknown). */
  sizeOf(slot: number): Size;
  stripLength: number;
  crossSize: number;
  stripWidth: number;
  stripHeight: number;
  margins: { left: number; right: number; top: number; bottom: number };
  gridWidth: number;
  gridHeight: number;
  outerWidth: number;
  outerHeight: number;
}

const hundredths = (value: number) => Math.round(value * 100) / 100;

/** The value that occurs most often; of equally frequent values, the one met first. 0 for none. */
export function mostCommon(values: Iterable<number>): number {
  const counts = new Map<number, number>();
  let best = 0;
  let bestCount = 0;
  for (const value of values) {
    const count = (counts.get(value) ?? 0) + 1;
    counts.set(value, count);
    if (count > bestCount) {
      best = value;
      bestCount = count;
    }
  }
  return best;
}

export function fitScale(W: number, H: number, outerWidth: number, outerHeight: number, g: number): number {
  if (!W || !H) return 1;
  return H / outerHeight > W / outerWidth ? (outerHeight - g) / H : (outerWidth - g) / W;
}

export function computeGridLayout(input: GridLayoutInput): GridLayout {
  const { outerWidth, outerHeight, flow, continuous, gutterSize, zoom, slotMap, pageSizes, threadRoom } = input;
  const horizontal = flow === 'Horizontal';
  const g = gutterSize * zoom;
  const sizes = [...pageSizes.values()];
  const W = mostCommon(sizes.map((size) => size.width));
  const H = mostCommon(sizes.map((size) => size.height));
  const fit = fitScale(W, H, outerWidth, outerHeight, g);
  const v = fit * zoom;
  const outerAlong = horizontal ? outerWidth : outerHeight;
  const along = (size: Size) => (horizontal ? size.width : size.height);
  const extentOf = (size: Size) => {
    const extent = along(size) * v + g;
    return continuous ? extent : Math.max(extent, outerAlong);
  };
  const common: Size = { width: W, height: H };
  const commonExtent = extentOf(common);

  let threadSize: Size | undefined;
  const found: Array<Size & { slot: number }> = [];
  for (const [page, size] of pageSizes) {
    if (page >= 1 && page <= slotMap.numSlots) found.push({ slot: slotMap.slotOfPage(page), ...size });
  }
  const threadSlot = slotMap.slotOfThread();
  if (threadSlot !== undefined && W && H) {
    threadSize = horizontal
      ? { width: Math.max(0.6 * W * v, Math.min(340, outerWidth - 2 * g)), height: H * v }
      : { width: W * v, height: Math.max(0.36 * H * v, Math.min(420, 0.7 * outerHeight)) };
    found.push(
      horizontal
        ? { slot: threadSlot, width: (threadSize.width / v) * threadRoom, height: H }
        : { slot: threadSlot, width: W, height: (threadSize.height / v) * threadRoom },
    );
  }
  found.sort((a, b) => a.slot - b.slot);

  const cells: KnownCell[] = [];
  let running = 0;
  for (const cell of found) {
    const extent = extentOf(cell);
    // Slots between known cells count as common pages.
    const previous = cells[cells.length - 1];
    const gap = cell.slot - (previous ? previous.slot + 1 : 1);
    running += gap * commonExtent;
    cells.push({ ...cell, extent, offset: running });
    running += extent;
  }
  const bySlot = new Map(cells.map((cell) => [cell.slot, cell]));

  /** The number of known cells below a slot. */
  const knownBelow = (slot: number) => {
    let low = 0;
    let high = cells.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (cells[middle]!.slot < slot) low = middle + 1;
      else high = middle;
    }
    return low;
  };
  const offsetOf = (slot: number) => {
    const known = bySlot.get(slot);
    if (known) return known.offset;
    const below = knownBelow(slot);
    const last = cells[below - 1];
    const base = last ? last.offset + last.extent : 0;
    const lastSlot = last ? last.slot : 0;
    return base + (slot - lastSlot - 1) * commonExtent;
  };

  const knownExtent = cells.reduce((sum, cell) => sum + cell.extent, 0);
  const unknown = Math.max(0, slotMap.numSlots - cells.length);
  const stripLength = Math.max(0, hundredths(knownExtent - (slotMap.numSlots > 0 ? g : 0) + unknown * commonExtent));
  const crossSize = hundredths((horizontal ? H : W) * v);

  const first = cells[0];
  const last = cells[cells.length - 1];
  const margins = { left: 0, right: 0, top: 0, bottom: 0 };
  if (first && last) {
    margins.left = Math.max(0, (outerWidth - (horizontal ? first.width : W) * v) / 2);
    margins.right = Math.max(0, (outerWidth - (horizontal ? last.width : W) * v) / 2);
    margins.top = Math.max(0, (outerHeight - (horizontal ? H : first.height) * v) / 2);
    margins.bottom = Math.max(0, (outerHeight - (horizontal ? H : last.height) * v) / 2);
  }
  const stripWidth = horizontal ? stripLength : crossSize;
  const stripHeight = horizontal ? crossSize : stripLength;

  return {
    flow,
    g,
    fitScale: fit,
    v,
    mostCommonWidth: W,
    mostCommonHeight: H,
    commonExtent,
    threadSize,
    cells,
    cellOfSlot: (slot) => bySlot.get(slot),
    offsetOf,
    sizeOf: (slot) => bySlot.get(slot) ?? common,
    stripLength,
    crossSize,
    stripWidth,
    stripHeight,
    margins,
    gridWidth: stripWidth + margins.right,
    gridHeight: stripHeight + margins.bottom,
    outerWidth,
    outerHeight,
  };
}

/** Where a slot's cell is drawn inside the grid box, on screen. */
export function cellBox(layout: GridLayout, slot: number, thread: boolean): { left: number; top: number; width: number; height: number } {
  const horizontal = layout.flow === 'Horizontal';
  const offset = layout.offsetOf(slot);
  if (thread && layout.threadSize) {
    // Drawn at its full size and pulled back by one gutter, so it touches its page.
    const at = offset - layout.g;
    return horizontal ? { left: at, top: 0, ...layout.threadSize } : { left: 0, top: at, ...layout.threadSize };
  }
  const size = layout.sizeOf(slot);
  const width = size.width * layout.v;
  const height = size.height * layout.v;
  return horizontal ? { left: offset, top: 0, width, height } : { left: 0, top: offset, width, height };
}
