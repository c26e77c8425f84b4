import { describe, expect, it } from 'vitest';
import { placeCard, type CardPlaceInput } from './placement';

const desktop = { width: 1280, height: 800 };
const card = { width: 340, height: 200 };

describe('placing a card', () => {
  it.each<{ name: string; input: CardPlaceInput; want: object }>([
    {
      name: 'no target: centred, its top at 38 % of the window',
      input: { target: undefined, card, viewport: desktop },
      want: { top: 304, left: 470, side: 'centre', maxHeight: 768 },
    },
    {
      name: 'a target half off the top: placed against its visible part only',
      input: { target: { top: -100, left: 100, width: 200, height: 200 }, card, viewport: desktop },
      want: { top: 112, left: 30, side: 'bottom' },
    },
    {
      name: 'a target filling the screen: over it along the bottom edge, centred on it, its top visible',
      input: { target: { top: -8, left: -8, width: 1296, height: 816 }, card, viewport: desktop },
      want: { top: 584, left: 470, side: 'over' },
    },
    {
      name: 'a phone with the target low and no room above or below: docked at the top',
      input: { target: { top: 200, left: 20, width: 335, height: 400 }, card: { width: 340, height: 300 }, viewport: { width: 375, height: 667 }, phone: true },
      want: { top: 16, left: 17.5, side: 'over' },
    },
    {
      name: 'a phone with room below: docked at the bottom',
      input: { target: { top: 60, left: 20, width: 100, height: 40 }, card: { width: 340, height: 300 }, viewport: { width: 375, height: 667 }, phone: true },
      want: { top: 351, left: 17.5, side: 'bottom' },
    },
    {
      name: 'a wanted left side that does not fit falls back to bottom',
      input: { target: { top: 100, left: 40, width: 100, height: 40 }, card, viewport: desktop, side: 'left' },
      want: { top: 152, left: 16, side: 'bottom' },
    },
    {
      name: 'a wanted left side that does not fit, with no room below or above, goes right',
      input: { target: { top: 100, left: 40, width: 100, height: 600 }, card, viewport: desktop, side: 'left' },
      want: { top: 300, left: 152, side: 'right' },
    },
    {
      name: 'a wanted side that fits wins over bottom',
      input: { target: { top: 300, left: 800, width: 100, height: 40 }, card, viewport: desktop, side: 'left' },
      want: { top: 220, left: 448, side: 'left' },
    },
    {
      name: 'a window too small for the card: clamped to the margins and capped',
      input: { target: undefined, card: { width: 340, height: 900 }, viewport: { width: 300, height: 400 } },
      want: { top: 16, left: 16, maxHeight: 368, side: 'centre' },
    },
  ])('$name', ({ input, want }) => {
    expect(placeCard(input)).toMatchObject(want);
  });
});
