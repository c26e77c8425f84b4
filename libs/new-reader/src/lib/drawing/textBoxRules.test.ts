import { describe, expect, it } from 'vitest';
import { boxAt, boxBelow, boxInView, isEmptyText, newTextBox, placeBox, previousInReadingOrder } from './textBoxRules';

const page = { width: 600, height: 800 };

describe('placeBox', () => {
  it.each([
    ['a tap near the left reaches 8 % short of the right edge', { x: 10, y: 100 }, undefined, { x: 10, y: 88, width: 542, height: 24 }],
    ['a tap at 560 gives a box 120 wide moved left', { x: 560, y: 100 }, undefined, { x: 480, y: 88, width: 120, height: 24 }],
    ['a drag of 20 units is a tap', { x: 10, y: 100 }, { x: 30, y: 100 }, { x: 10, y: 88, width: 542, height: 24 }],
    ['a drag of 40 units gives the minimum width', { x: 100, y: 100 }, { x: 60, y: 120 }, { x: 60, y: 88, width: 60, height: 24 }],
    ['a long drag spans it', { x: 300, y: 100 }, { x: 100, y: 100 }, { x: 100, y: 88, width: 200, height: 24 }],
    ['a drag past the edge is cut at it', { x: 500, y: 100 }, { x: 650, y: 100 }, { x: 450, y: 88, width: 150, height: 24 }],
    ['a tap at the top keeps the caret on the page', { x: 10, y: 3 }, undefined, { x: 10, y: 0, width: 542, height: 24 }],
    ['a tap at the bottom stays one line above it', { x: 10, y: 799 }, undefined, { x: 10, y: 776, width: 542, height: 24 }],
    ['values are rounded to hundredths', { x: 10.123, y: 100.456 }, undefined, { x: 10.12, y: 88.46, width: 541.88, height: 24 }],
  ])('%s', (_case, start, end, box) => {
    expect(placeBox(start, end, page)).toEqual(box);
  });

  it('keeps a tapped box on a page narrower than its least width', () => {
    expect(placeBox({ x: 20, y: 50 }, undefined, { width: 100, height: 100 })).toEqual({ x: 0, y: 38, width: 100, height: 24 });
  });
});

describe('boxBelow and boxInView', () => {
  it.each([
    ['8 units under a grown box', { x: 40, y: 100, width: 300, height: 48 }, { x: 40, y: 156, width: 300, height: 24 }],
    ['never past the page bottom', { x: 40, y: 770, width: 300, height: 24 }, { x: 40, y: 776, width: 300, height: 24 }],
  ])('boxBelow: %s', (_case, box, below) => {
    expect(boxBelow(box, page.height)).toEqual(below);
  });

  it.each([
    ['the page wholly in view', 0, 800, { x: 120, y: 388, width: 360, height: 24 }],
    ['its top part scrolled out', 600, 1400, { x: 120, y: 688, width: 360, height: 24 }],
    ['above the page top', -300, 100, { x: 120, y: 38, width: 360, height: 24 }],
  ])('boxInView: %s', (_case, top, bottom, box) => {
    expect(boxInView(top, bottom, page)).toEqual(box);
  });
});

const box = (id: string, x: number, y: number, width = 100, height = 24) => ({ id, data: { rect: { x, y, width, height } } });

describe('previousInReadingOrder and boxAt', () => {
  const boxes = [box('c', 10, 200), box('a', 300, 50), box('b', 10, 50)];
  it.each([
    ['c', 'a'],
    ['a', 'b'],
    ['b', undefined],
    ['missing', undefined],
  ])('before %s comes %s', (current, previous) => {
    expect(previousInReadingOrder(boxes, current)?.id).toBe(previous);
  });

  it.each([
    ['inside', { x: 50, y: 50 }, 'b'],
    ['within the slop', { x: 6, y: 46 }, 'b'],
    ['beyond the slop', { x: 5, y: 60 }, undefined],
    ['where two overlap, the last in the list', { x: 20, y: 60 }, 'top'],
  ])('%s', (_case, point, id) => {
    expect(boxAt([...boxes, box('top', 15, 55)], point)?.id).toBe(id);
  });
});

describe('isEmptyText', () => {
  it.each([
    ['', true],
    [undefined, true],
    ['<p><br></p>', true],
    ['<p>&nbsp;</p><p>\u200b</p>', true],
    ['<p>Enter Text</p>', true],
    ['<p> Enter Text </p>', true],
    ['<p>Enter text here</p>', false],
    ['<p><b>a</b></p>', false],
    ['<ul><li>1</li></ul>', false],
  ])('%j is empty: %s', (html, empty) => {
    expect(isEmptyText(html)).toBe(empty);
  });
});

describe('newTextBox', () => {
  it('is an empty box of the page in the given colour, wrapping long words', () => {
    const made = newTextBox({ author: 'u1', book: 'b1', pageNumber: 3, rect: { x: 1, y: 2, width: 100, height: 24 }, colour: '#1d4ed8' });
    expect(made).toMatchObject({
      type: 'OverlayText',
      author: 'u1',
      book: 'b1',
      bookType: 'PDF',
      version: '3',
      location: { pageNumber: 3 },
      deleted: false,
      data: { fill: '#1d4ed8', fontSize: 16, fontFamily: 'Arial', overflowWrap: 'break-word', text: '', belowContent: true, scaleWithPage: true },
    });
    expect(made.id).toMatch(/^[0-9a-f]{24}$/);
  });
});
