// Where a tour card goes: beside its target on the first side that has room (the step's wanted side
// first), docked along the bottom or top edge on a phone, over the target along the bottom edge when
// nothing fits, and always inside the window by a margin.
import type { TourSide } from './records';

export const CARD_MARGIN = 16;
export const CARD_GAP = 12;
export const CUT_OUT_MARGIN = 8;
export const CARD_WIDTH = 340;
export const FIRST_CARD_SIZE = { width: CARD_WIDTH, height: 280 };
/** Top of a card without target, as a share of the window height. */
export const CENTRED_CARD_TOP = 0.38;
export const PHONE_QUERY = '(max-width: 639px)';

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface CardPlace {
  top: number;
  left: number;
  /** The card scrolls inside itself past it. */
  maxHeight: number;
  side: TourSide | 'over' | 'centre';
}

export interface CardPlaceInput {
  target: Box | undefined;
  card: Size;
  viewport: Size;
  side?: TourSide;
  phone?: boolean;
}

const ORDER: readonly TourSide[] = ['bottom', 'top', 'right', 'left'];

export function placeCard({ target, card, viewport, side, phone = false }: CardPlaceInput): CardPlace {
  const M = CARD_MARGIN;
  const maxHeight = Math.max(0, viewport.height - 2 * M);
  const w = Math.min(card.width, viewport.width - 2 * M);
  const h = Math.min(card.height, maxHeight);
  const x = (n: number) => Math.max(M, Math.min(n, viewport.width - M - w));
  const y = (n: number) => Math.max(M, Math.min(n, viewport.height - M - h));
  const centredLeft = x((viewport.width - w) / 2);

  if (!target) return { top: y(CENTRED_CARD_TOP * viewport.height), left: centredLeft, maxHeight, side: 'centre' };

  const top = Math.max(0, target.top);
  const left = Math.max(0, target.left);
  const bottom = Math.min(viewport.height, target.top + target.height);
  const right = Math.min(viewport.width, target.left + target.width);
  const midX = (left + right) / 2;
  const midY = (top + bottom) / 2;
  const roomBelow = viewport.height - M - (bottom + CARD_GAP);
  const roomAbove = top - CARD_GAP - M;

  if (phone) {
    if (h <= roomBelow) return { top: viewport.height - M - h, left: centredLeft, maxHeight, side: 'bottom' };
    if (h <= roomAbove) return { top: M, left: centredLeft, maxHeight, side: 'top' };
    // Docked at the edge away from most of the target.
    return { top: midY > viewport.height / 2 ? M : viewport.height - M - h, left: centredLeft, maxHeight, side: 'over' };
  }

  for (const tried of side ? [side, ...ORDER] : ORDER) {
    if (tried === 'bottom' && h <= roomBelow) return { top: bottom + CARD_GAP, left: x(midX - w / 2), maxHeight, side: tried };
    if (tried === 'top' && h <= roomAbove) return { top: top - CARD_GAP - h, left: x(midX - w / 2), maxHeight, side: tried };
    if (tried === 'right' && right + CARD_GAP + w <= viewport.width - M) return { top: y(midY - h / 2), left: right + CARD_GAP, maxHeight, side: tried };
    if (tried === 'left' && left - CARD_GAP - w >= M) return { top: y(midY - h / 2), left: left - CARD_GAP - w, maxHeight, side: tried };
  }
  return { top: viewport.height - M - h, left: x(midX - w / 2), maxHeight, side: 'over' };
}
