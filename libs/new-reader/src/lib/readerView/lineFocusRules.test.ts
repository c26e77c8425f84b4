import { describe, expect, it } from 'vitest';
import { bandAround, lineForBand, probeHeights } from './lineFocusRules';

const LINE = 30;
const line = (middle: number) => ({ middle });

describe('line focus snapping', () => {
  it.each([
    ['no band yet: the line nearest the spot', undefined, [240, 210, 270], 240],
    ['the current line keeps the band after a small scroll', 228, [228, 258], 228],
    ['another line nearer by less than 0.2 of a line does not take it', 236, [236, 254], 236],
    ['another line clearly nearer takes it', 210, [210, 240], 240],
    ['a current line that left the text area gives the band up', -20, [10, 40], 40],
    ['nothing found keeps the current line', 230, [], 230],
    ['nothing found and no current line: no band', undefined, [], undefined],
  ])('%s', (_, current, found, expected) => {
    const kept = current === undefined ? undefined : line(current);
    expect(lineForBand(kept, found.map(line), 240, LINE, 0, 600)?.middle).toBe(expected);
  });

  it('probes at the spot and at half-line steps each side, inside the text area', () => {
    expect(probeHeights(100, 30, 0, 600)).toEqual([100, 85, 115, 70, 130, 55, 145, 40, 160]);
    expect(probeHeights(20, 30, 0, 600)).toEqual([20, 5, 35, 50, 65, 80]);
  });

  it('gives a band at least a line high, centred on the character, in the flow’s coordinates', () => {
    expect(bandAround({ top: 200, height: 20 }, 28.8, 1.6, 50)).toEqual({ top: 210 - 50 - 16, height: 32 });
    expect(bandAround({ top: 200, height: 10 }, 28.8, 1.6, 50)).toEqual({ top: 205 - 50 - 14.4, height: 28.8 });
  });
});
