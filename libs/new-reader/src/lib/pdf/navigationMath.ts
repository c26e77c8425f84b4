// The strip's scroll position and the reader's place, in slots: which scroll centres a slot, which slot a
// scroll shows, and where the scroll goes when the zoom changes so the point under the pointer stays.
import { maxScale, minScale } from '@lumenleaf/data';
import type { GridLayout, KnownCell } from './gridLayout';

export interface Point {
  x: number;
  y: number;
}

const horizontalOf = (layout: GridLayout) => layout.flow === 'Horizontal';
const leadingMargin = (layout: GridLayout) => (horizontalOf(layout) ? layout.margins.left : layout.margins.top);
const outerAlong = (layout: GridLayout) => (horizontalOf(layout) ? layout.outerWidth : layout.outerHeight);
const alongOf = (layout: GridLayout, cell: { width: number; height: number }) => (horizontalOf(layout) ? cell.width : cell.height);

/** A stand-in for the first slot while no page is measured. */
function firstSlotCell(layout: GridLayout): KnownCell {
  return { slot: 1, offset: 0, extent: layout.commonExtent, width: layout.mostCommonWidth, height: layout.mostCommonHeight };
}

function nearestBy(cells: readonly KnownCell[], key: (cell: KnownCell) => number, target: number): KnownCell | undefined {
  // The cells are ordered by slot, and so by offset: a binary search finds the first at or above the
  // target; the one before it wins ties.
  let low = 0;
  let high = cells.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (key(cells[middle]!) < target) low = middle + 1;
    else high = middle;
  }
  const above = cells[low];
  const below = cells[low - 1];
  if (!above) return below;
  if (!below) return above;
  return target - key(below) <= key(above) - target ? below : above;
}

/** The scroll position that centres the cell in the view. */
function centredScroll(layout: GridLayout, cell: KnownCell): number {
  return cell.offset + leadingMargin(layout) - outerAlong(layout) / 2 + (alongOf(layout, cell) * layout.v) / 2;
}

/** The scroll position, along the flow, that centres slot t in the view. */
export function slotToScroll(layout: GridLayout, t: number): number {
  const k = nearestBy(layout.cells, (cell) => cell.slot, t) ?? firstSlotCell(layout);
  return centredScroll(layout, k) + (t - k.slot) * layout.commonExtent;
}

/** The slot whose centred position is nearest to a scroll position along the flow. */
export function scrollToSlot(layout: GridLayout, p: number): number {
  const k = nearestBy(layout.cells, (cell) => cell.offset, p) ?? firstSlotCell(layout);
  if (!(layout.commonExtent > 0)) return Math.max(1, k.slot);
  return Math.max(1, Math.floor(k.slot + Math.round((p - centredScroll(layout, k)) / layout.commonExtent)));
}

/** Scroll position less the leading margin, over the strip's size, per axis; each rounded to hundredths first. */
export function scrollShare(layout: GridLayout, scroll: Point): Point {
  const round = (value: number) => Math.round(value * 100) / 100;
  return {
    x: round(scroll.x - layout.margins.left) / (layout.stripWidth || 1),
    y: round(scroll.y - layout.margins.top) / (layout.stripHeight || 1),
  };
}

/**
 * The scroll after the view scale changed, keeping the point under the zoom's screen origin where it was.
 * `previous` is the earlier scroll less the grid box's offset; `origin` is the zoom's fixed point measured
 * from the scroll box's top-left corner.
 */
export function zoomedScroll(previous: Point, ratio: number, layout: GridLayout, origin: Point): Point {
  const x = previous.x === 0 ? -layout.margins.left : previous.x;
  const y = previous.y === 0 ? -layout.margins.top : previous.y;
  return {
    x: Math.round(x * ratio + layout.margins.left + (origin.x * ratio - origin.x)),
    y: Math.round(y * ratio + layout.margins.top + (origin.y * ratio - origin.y)),
  };
}

/** Ctrl with the wheel: a step of 100 zooms out by 0.25, kept inside the limits. */
export function wheelZoom(scale: number, deltaY: number): number {
  return scale + Math.min(Math.max((-deltaY * 2.5) / 1000, minScale - scale), maxScale - scale);
}

export function pinchZoom(startScale: number, startDistance: number, distance: number): number {
  return Math.min(maxScale, Math.max(minScale, (startScale * distance) / startDistance));
}
