// A mouse user's way through the page strip before the reader's bars exist: the ordinary vertical wheel
// moves a horizontal strip along, and the page keys turn pages. Both as rules over plain facts.
import type { Flow } from './gridLayout';

/** A browser's line of wheel movement in pixels, where a wheel reports lines rather than pixels. */
export const WHEEL_LINE_PX = 40;

export interface StripWheel {
  flow: Flow;
  deltaX: number;
  deltaY: number;
  /** The event's `deltaMode`: 0 pixels, 1 lines, 2 pages. */
  deltaMode: number;
  ctrlKey: boolean;
  /** Whether the strip can still scroll across (up or down) the way the wheel turns, as it can when zoomed in. */
  canScrollAcross: boolean;
  /** The strip's visible length along its flow, for a wheel that reports pages. */
  viewLength: number;
}

/**
 * How far a wheel turn moves a horizontal strip along, in pixels; nothing to leave the turn to the
 * browser: Ctrl with the wheel zooms, a sideways turn and a vertical strip scroll by themselves, and a
 * zoomed page is scrolled up and down before the strip moves on.
 */
export function wheelAlongStrip({ flow, deltaX, deltaY, deltaMode, ctrlKey, canScrollAcross, viewLength }: StripWheel): number | undefined {
  if (ctrlKey || flow !== 'Horizontal' || deltaY === 0 || Math.abs(deltaX) >= Math.abs(deltaY) || canScrollAcross) return undefined;
  if (deltaMode === 1) return deltaY * WHEEL_LINE_PX;
  if (deltaMode === 2) return deltaY * viewLength;
  return deltaY;
}

export type StripKeyTurn = 'next' | 'prev' | 'first' | 'last';

export interface StripKey {
  key: string;
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

/** PageDown and Space turn on, PageUp and Shift+Space back; Home and End go to the first and the last page. */
export function stripKeyTurn({ key, shiftKey, ctrlKey, metaKey, altKey }: StripKey): StripKeyTurn | undefined {
  if (ctrlKey || metaKey || altKey) return undefined;
  switch (key) {
    case 'PageDown':
      return 'next';
    case 'PageUp':
      return 'prev';
    case ' ':
      return shiftKey ? 'prev' : 'next';
    case 'Home':
      return 'first';
    case 'End':
      return 'last';
    default:
      return undefined;
  }
}
