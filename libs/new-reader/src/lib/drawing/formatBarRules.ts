// Where the text box format bar sits: in the page over or under the box on wide screens, across the
// bottom of the window above the on-screen keyboard on narrow ones. In CSS pixels.

export const NARROW_MAX_WIDTH = 767;
export const WIDE_BAR_WIDTH = 360;
const ABOVE = 48;
const ROOM_ABOVE = 52;
const BELOW = 8;
export const WINDOW_MARGIN = 8;

interface ViewportLike {
  height: number;
  offsetTop: number;
}

/** The height the on-screen keyboard covers; 0 on a desktop window, or where the viewport is not reported. */
export function keyboardHeight(windowHeight: number, viewport: ViewportLike | null | undefined): number {
  if (!viewport) return 0;
  return Math.max(0, windowHeight - viewport.height - viewport.offsetTop);
}

interface BoxPixels {
  left: number;
  top: number;
  height: number;
}

/** The wide bar's place relative to the page. */
export function wideBarPlacement(box: BoxPixels, pageWidth: number): { left: number; top: number } {
  const top = box.top > ROOM_ABOVE ? box.top - ABOVE : box.top + box.height + BELOW;
  return { left: Math.max(0, Math.min(box.left, pageWidth - WIDE_BAR_WIDTH)), top };
}

interface Bounds {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** How far to move the bar so that it stays inside the window with a margin (left and top win). */
export function shiftIntoWindow(bar: Bounds, windowWidth: number, windowHeight: number, margin = WINDOW_MARGIN): { dx: number; dy: number } {
  const axis = (start: number, end: number, size: number) => {
    if (start < margin) return margin - start;
    if (end > size - margin) return Math.max(margin - start, size - margin - end);
    return 0;
  };
  return { dx: axis(bar.left, bar.right, windowWidth), dy: axis(bar.top, bar.bottom, windowHeight) };
}
