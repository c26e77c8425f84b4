import { describe, expect, it } from 'vitest';
import { thumbnailLines } from './thumbnailText';

// Ten units a character, so a line of the default width holds fifteen.
const measure = (text: string) => text.length * 10;

describe('thumbnailLines', () => {
  it.each([
    ['Rivers', ['Rivers']],
    ['Rivers and lakes of Europe', ['Rivers and', 'lakes of Europe']],
    ['  spaced   out  ', ['spaced out']],
    ['Supercalifragilisticexpialidocious', ['Supercalifragil', 'isticexpialidoc', 'ious']],
    ['A Supercalifragilisticexpialidocious day', ['A', 'Supercalifragil', 'isticexpialidoc', 'ious day']],
    ['', []],
  ])('%j', (text, lines) => {
    expect(thumbnailLines(text, measure, 150)).toEqual(lines);
  });
});
