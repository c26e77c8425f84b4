// The rules of the selection's translation card: what a selection sends to be translated, and where the
// card stands over the column.

/** A selection longer than this is a passage: it is offered to be translated in place, never sent. */
export const PASSAGE_CHARS = 200;
/** A selection is read once it has stood still this long. */
export const SELECTION_SETTLE_MS = 350;
/** The card keeps this far inside the column's sides. */
export const CARD_SIDE_PX = 12;
/** Between the card and the selection. */
export const CARD_GAP_PX = 8;
/** The card keeps this far inside the column's visible top and bottom. */
export const CARD_EDGE_PX = 8;

export const isPassage = (text: string) => text.length > PASSAGE_CHARS;

/** A word or phrase goes with its sentence when that differs; a passage sends nothing. */
export function cardTexts(text: string, sentence: string): string[] {
  if (isPassage(text)) return [];
  return sentence && sentence !== text ? [text, sentence] : [text];
}

export interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

export interface CardPlace {
  left: number;
  top: number;
  /** Taller cards scroll inside this. */
  maxHeight: number;
}

/**
 * Centred on the selection and kept inside the column's sides; below it when it fits, else above it
 * when it fits there, else on the side with more room pushed as far as needed, never leaving the
 * column's visible part. Boxes are in the column's coordinates, its visible part from 0 to `height`.
 */
export function placeCard(selection: Box, column: { width: number; height: number }, card: { width: number; height: number }): CardPlace {
  const maxHeight = Math.max(0, column.height - 2 * CARD_EDGE_PX);
  const height = Math.min(card.height, maxHeight);
  const centre = (selection.left + selection.right) / 2;
  const left = Math.max(CARD_SIDE_PX, Math.min(centre - card.width / 2, column.width - CARD_SIDE_PX - card.width));
  const lowest = column.height - CARD_EDGE_PX - height;
  const below = selection.bottom + CARD_GAP_PX;
  const above = selection.top - CARD_GAP_PX - height;
  let top: number;
  if (below <= lowest) top = below;
  else if (above >= CARD_EDGE_PX) top = above;
  else top = column.height - selection.bottom >= selection.top ? lowest : CARD_EDGE_PX;
  return { left, top: Math.max(CARD_EDGE_PX, Math.min(top, lowest)), maxHeight };
}
