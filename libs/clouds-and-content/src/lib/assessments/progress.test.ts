import type { AttemptSummary } from '@lumenleaf/api-client';
import { describe, expect, it } from 'vitest';
import {
  attemptLabel,
  attemptStatus,
  averageScore,
  CELL_COLOURS,
  filterStudents,
  nextToMark,
  ownedAttempts,
  statusWords,
  summarizeProgress,
  type ProgressColumn,
} from './progress';

const attempt = (more: Partial<AttemptSummary> = {}): AttemptSummary => ({ id: 't', assessmentId: 'a', ...more });
const column = (id: string, attempts: Record<string, Partial<AttemptSummary>>): ProgressColumn => ({
  id,
  name: id,
  attempts: new Map(Object.entries(attempts).map(([student, more]) => [student, attempt({ id: `${id}-${student}`, assessmentId: id, ...more })])),
});

describe('a cell', () => {
  it.each<[string, AttemptSummary | undefined, string, string, string, string]>([
    ['no attempt', undefined, 'not-started', 'Not started', 'Not started', '#eef0f4'],
    ['returned', attempt({ isMarkingComplete: true, canRetry: true, finalGrade: 8, maxMarks: 10 }), 'returned', 'Returned', 'Returned', '#ede9fe'],
    ['a pass', attempt({ isMarkingComplete: true, finalGrade: 6, passMark: 5, maxMarks: 10 }), 'satisfactory', '6/10', 'Satisfactory', '#dcfce7'],
    ['a fail', attempt({ isMarkingComplete: true, finalGrade: 4, passMark: 5, maxMarks: 10 }), 'not-satisfactory', '4/10', 'Not yet satisfactory', '#fee2e2'],
    ['a grade without a pass mark', attempt({ isMarkingComplete: true, finalGrade: 7, maxMarks: 10 }), 'marked', '7/10', '7/10', '#eef0f4'],
    ['maxMarks 0', attempt({ isMarkingComplete: true, finalGrade: 7, maxMarks: 0 }), 'marked', '7', '7', '#eef0f4'],
    ['marked without a grade', attempt({ isMarkingComplete: true, finalGrade: null }), 'marked', 'Marked', 'Marked', '#eef0f4'],
    ['to mark', attempt({ submitted: true }), 'to-mark', 'Submitted', 'Submitted', '#fef3c7'],
    ['in progress', attempt(), 'in-progress', 'In progress', 'In progress', '#dbeafe'],
  ])('%s', (_, cell, status, label, words, background) => {
    expect(attemptStatus(cell)).toBe(status);
    expect(attemptLabel(cell)).toBe(label);
    expect(statusWords(cell)).toBe(words);
    expect(CELL_COLOURS[attemptStatus(cell)].background).toBe(background);
  });
});

describe('averageScore', () => {
  it.each<[string, AttemptSummary[], number | undefined]>([
    ['none marked', [attempt({ submitted: true })], undefined],
    ['returned left out', [attempt({ isMarkingComplete: true, finalGrade: 5, maxMarks: 10 }), attempt({ isMarkingComplete: true, canRetry: true, finalGrade: 0, maxMarks: 10 })], 50],
    ['maxMarks 0 left out', [attempt({ isMarkingComplete: true, finalGrade: 3, maxMarks: 0 })], undefined],
    ['halves rounded up', [attempt({ isMarkingComplete: true, finalGrade: 1, maxMarks: 8 }), attempt({ isMarkingComplete: true, finalGrade: 1, maxMarks: 4 })], 19],
    ['a half exactly', [attempt({ isMarkingComplete: true, finalGrade: 1, maxMarks: 200 })], 1],
  ])('%s', (_, attempts, average) => {
    expect(averageScore(attempts)).toBe(average);
  });
});

describe('summarizeProgress', () => {
  const students = ['s1', 's2', 's3'];
  it.each<[string, Partial<AttemptSummary>, number, number, number]>([
    ['one draft of 3 × 2', {}, 0, 5, 0],
    ['one submission of 3 × 2', { submitted: true }, 17, 5, 1],
    ['one returned of 3 × 2', { isMarkingComplete: true, canRetry: true, submitted: true }, 0, 5, 0],
  ])('%s', (_, more, rate, notStarted, toMark) => {
    const summary = summarizeProgress([column('a1', { s2: more }), column('a2', {})], students);
    expect(summary).toMatchObject({ cells: 6, submissionRate: rate, notStarted, toMark });
  });

  it('has no rate without cells', () => {
    expect(summarizeProgress([], ['s1'])).toMatchObject({ cells: 0, submissionRate: undefined, averageScore: undefined });
  });
});

describe('Start marking and the filter', () => {
  const columns = [
    column('a1', { s1: { isMarkingComplete: true, finalGrade: 2, passMark: 5 }, s3: { submitted: true } }),
    column('a2', { s1: { submitted: true }, s2: { submitted: true } }),
  ];
  const students = [{ id: 's1' }, { id: 's2' }, { id: 's3' }];

  it('picks the first to mark by column, then student', () => {
    expect(nextToMark(columns, ['s1', 's2', 's3'])).toMatchObject({ studentId: 's3', column: { id: 'a1' } });
    expect(nextToMark([columns[1]!], ['s2', 's1'])).toMatchObject({ studentId: 's2' });
    expect(nextToMark([column('a3', { s1: {} })], ['s1'])).toBeUndefined();
  });

  it.each<[string, 'all' | 'to-mark' | 'not-satisfactory', string[]]>([
    ['all', 'all', ['s1', 's2', 's3']],
    ['needs marking', 'to-mark', ['s1', 's2', 's3']],
    ['not yet satisfactory', 'not-satisfactory', ['s1']],
  ])('filters %s', (_, filter, ids) => {
    expect(filterStudents(students, columns, filter).map((student) => student.id)).toEqual(ids);
  });

  it('leaves nobody to mark when nothing waits', () => {
    expect(filterStudents(students, [column('a1', { s1: {} })], 'to-mark')).toEqual([]);
  });
});

describe('the ownership check', () => {
  it.each<[string, Partial<AttemptSummary>, boolean]>([
    ['the learner’s own', { userId: 's1', studentUserId: 's1' }, true],
    ['without owner fields', {}, true],
    ['another learner’s userId', { userId: 's2' }, false],
    ['another learner’s studentUserId', { userId: 's1', studentUserId: 's2' }, false],
    ['another assessment', { assessmentId: 'b' }, false],
    ['no id', { id: '' }, false],
  ])('%s', (_, more, owned) => {
    expect(ownedAttempts([attempt({ userId: 's1' }), attempt(more)], 'a', 's1')).toBe(owned);
  });
});
