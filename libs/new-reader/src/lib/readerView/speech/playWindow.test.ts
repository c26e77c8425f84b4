import { describe, expect, it } from 'vitest';
import { playWindow, wordIndexAt, wordMarks } from './playWindow';
import type { SpeechMark } from './speechTypes';

const marks: SpeechMark[] = [
  { type: 'sentence', timeMs: 0, start: 0, end: 14 },
  { type: 'word', timeMs: 900, start: 9, end: 14 },
  { type: 'word', timeMs: 0, start: 0, end: 3 },
  { type: 'word', timeMs: 400, start: 4, end: 8 },
];
const words = wordMarks(marks);

describe('wordIndexAt', () => {
  it.each([
    [0, 0],
    [399, 0],
    [650, 1],
    [900, 2],
    [5000, 2],
  ])('at %i ms is word %i', (time, index) => {
    expect(wordIndexAt(words, time)).toBe(index);
  });
  it('is none before the first word', () => {
    expect(wordIndexAt(wordMarks([{ type: 'word', timeMs: 100, start: 0, end: 1 }]), 50)).toBe(-1);
  });
});

describe('playWindow', () => {
  it.each([
    [0, undefined, { startMs: 0 }],
    [4, undefined, { startMs: 400 }],
    [5, undefined, { startMs: 900 }],
    [0, 8, { startMs: 0, endMs: 900 }],
    [4, 9, { startMs: 400, endMs: 900 }],
  ])('from %i to %s', (from, to, expected) => {
    expect(playWindow(words, from, to)).toEqual(expected);
  });
});
