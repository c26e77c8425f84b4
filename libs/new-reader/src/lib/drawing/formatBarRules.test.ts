import { describe, expect, it } from 'vitest';
import { keyboardHeight, shiftIntoWindow, wideBarPlacement } from './formatBarRules';

describe('the format bar', () => {
  it.each([
    ['a desktop window', 900, { height: 900, offsetTop: 0 }, 0],
    ['a phone with its keyboard up', 800, { height: 480, offsetTop: 0 }, 320],
    ['a scrolled visual viewport', 800, { height: 480, offsetTop: 20 }, 300],
    ['no viewport reported', 800, undefined, 0],
    ['a viewport taller than the window', 800, { height: 810, offsetTop: 0 }, 0],
  ])('keyboard: %s', (_case, windowHeight, viewport, height) => {
    expect(keyboardHeight(windowHeight, viewport)).toBe(height);
  });

  it.each([
    ['48 px above a box with room', { left: 100, top: 200, height: 30 }, 800, { left: 100, top: 152 }],
    ['8 px below a box near the top', { left: 100, top: 52, height: 30 }, 800, { left: 100, top: 90 }],
    ['kept 360 px from the right', { left: 700, top: 200, height: 30 }, 800, { left: 440, top: 152 }],
    ['never left of the page', { left: 10, top: 200, height: 30 }, 300, { left: 0, top: 152 }],
  ])('wide: %s', (_case, box, pageWidth, place) => {
    expect(wideBarPlacement(box, pageWidth)).toEqual(place);
  });

  it.each([
    ['inside', { left: 20, top: 20, right: 380, bottom: 56 }, { dx: 0, dy: 0 }],
    ['past the right', { left: 700, top: 20, right: 1060, bottom: 56 }, { dx: -68, dy: 0 }],
    ['above the window', { left: 20, top: -30, right: 380, bottom: 6 }, { dx: 0, dy: 38 }],
    ['wider than the window keeps its left', { left: -100, top: 20, right: 1200, bottom: 56 }, { dx: 108, dy: 0 }],
  ])('into the window: %s', (_case, bar, shift) => {
    expect(shiftIntoWindow(bar, 1000, 700)).toEqual(shift);
  });
});
