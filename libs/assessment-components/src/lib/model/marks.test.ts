import { describe, expect, it } from 'vitest';
import { clampPassMark, deriveMarks, formatMarks, groupMarks, passDenominator, resetGradeContribution, trackGradeContribution } from './marks';
import { display, group, question } from './testElements';

describe('written marks', () => {
  it.each([
    [2, '2'],
    [0, '0'],
    [2.5, '2.5'],
    [1 / 3, '0.33'],
    [2 / 3, '0.67'],
    [1.005, '1'],
  ])('%s is written %s', (value, text) => {
    expect(formatMarks(value)).toBe(text);
  });
});

describe('marks derived from the children', () => {
  it.each([
    ['passDenominator inside the range', passDenominator(4, 2), 2],
    ['passDenominator at the maximum', passDenominator(4, 4), 4],
    ['passDenominator without a pass mark', passDenominator(4, 0), 4],
    ['clampPassMark below 1', clampPassMark(0.5, 3), 1],
    ['clampPassMark above the maximum', clampPassMark(7, 3), 3],
    ['clampPassMark without marks', clampPassMark(2, 0), 0],
  ])('%s', (_, value, expected) => {
    expect(value).toBe(expected);
  });

  it('sums contributions and weighs each pass mark by its question', () => {
    const marks = deriveMarks([question('a', { maxMarks: 4, passMark: 2, gradeContribution: 2 }), display('d'), question('b'), question('zero', { maxMarks: 0 })]);
    expect(marks).toEqual({ maxMarks: 4, passMark: 2 });
  });

  it('counts a group as passed in full once its own pass mark is reached', () => {
    const inner = group('g', [question('a'), question('b'), question('c')], {}, { gradeContribution: 2 });
    expect(deriveMarks([inner])).toEqual({ maxMarks: 2, passMark: 2 });
    const manual = group('m', [question('a'), question('b'), question('c')], { manualPassMark: true }, { passMark: 2 });
    expect(groupMarks(manual, manual.content as never)).toEqual({ maxMarks: 3, passMark: 2 });
    expect(deriveMarks([manual]).passMark).toBe(1);
  });

  it.each([
    ['follows the maximum it equalled', trackGradeContribution(3, 3, 5), 5],
    ['keeps a weight set apart from the maximum', trackGradeContribution(3, 2, 5), 2],
    ['resets a weight that equalled the maximum', resetGradeContribution(4, 4, false), 1],
    ['keeps a weight that differs from 1 and the maximum', resetGradeContribution(2, 4, false), 2],
    ['keeps a weight set by hand', resetGradeContribution(4, 4, true), 4],
  ])('the weight of a question %s', (_, value, expected) => {
    expect(value).toBe(expected);
  });
});
