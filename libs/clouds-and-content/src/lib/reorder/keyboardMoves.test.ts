import { describe, expect, it } from 'vitest';
import { nextPlace } from './keyboardMoves';

// A column of cards: a short one, a tall open one, a short one.
const column = [
  { id: 'a', box: { top: 0, left: 0, width: 600, height: 60 } },
  { id: 'b', box: { top: 76, left: 0, width: 600, height: 420 } },
  { id: 'c', box: { top: 512, left: 0, width: 600, height: 60 } },
];
const at = (id: string, height = 60) => {
  const box = column.find((place) => place.id === id)!.box;
  return { ...box, top: box.top + box.height / 2 - height / 2, height };
};

describe('nextPlace', () => {
  it.each([
    { key: 'ArrowDown', moving: at('a'), expected: 'b' },
    // Centred on the tall card, the short one moving is not yet past it.
    { key: 'ArrowDown', moving: at('b'), expected: 'c' },
    { key: 'ArrowUp', moving: at('b'), expected: 'a' },
    { key: 'ArrowDown', moving: at('c'), expected: undefined },
    { key: 'ArrowUp', moving: at('a'), expected: undefined },
    { key: 'Enter', moving: at('a'), expected: undefined },
  ])('$key from $moving.top goes to $expected', ({ key, moving, expected }) => {
    expect(nextPlace(key, moving, column)).toBe(expected);
  });

  it('steps along a row of tiles', () => {
    const row = [0, 1, 2].map((i) => ({ id: `t${i}`, box: { top: 0, left: i * 180, width: 160, height: 220 } }));
    expect(nextPlace('ArrowRight', row[0]!.box, row)).toBe('t1');
    expect(nextPlace('ArrowLeft', row[2]!.box, row)).toBe('t1');
  });
});
