import { describe, expect, it } from 'vitest';
import {
  attemptActionText,
  attemptsCountLine,
  attemptsNewestFirst,
  barTitle,
  creationTimeMs,
  framePageLabel,
  knownSaveOwner,
  latestGradedAttempt,
  readAssessmentOrigin,
  studentAttemptLabel,
  studentRedirect,
} from './pageRules';

const storage = (value: string | null) => ({ getItem: () => value });
const ORIGIN = { cloudId: 'c1', cloudName: 'Year 9 English', containerPosition: 120, cloudPosition: 0 };

describe('readAssessmentOrigin', () => {
  it.each<[string, Pick<Storage, 'getItem'> | undefined, unknown]>([
    ['a full entry', storage(JSON.stringify({ ...ORIGIN, selectedCloudId: 'c1' })), { ...ORIGIN, selectedCloudId: 'c1' }],
    ['without the selected cloud', storage(JSON.stringify(ORIGIN)), ORIGIN],
    ['a selected cloud that is no text is left out', storage(JSON.stringify({ ...ORIGIN, selectedCloudId: null })), ORIGIN],
    ['no entry', storage(null), undefined],
    ['not JSON', storage('{cloudId'), undefined],
    ['JSON that is no object', storage('"c1"'), undefined],
    ['a cloud id that is no text', storage(JSON.stringify({ ...ORIGIN, cloudId: 7 })), undefined],
    ['no cloud name', storage(JSON.stringify({ ...ORIGIN, cloudName: undefined })), undefined],
    ['a position that is a text', storage(JSON.stringify({ ...ORIGIN, containerPosition: '120' })), undefined],
    ['a position that is not finite (null in JSON)', storage(JSON.stringify({ ...ORIGIN, cloudPosition: Infinity })), undefined],
    ['storage that refuses to be read', { getItem: () => { throw new DOMException('denied', 'SecurityError'); } }, undefined],
    ['no storage', undefined, undefined],
  ])('%s', (_, store, expected) => {
    expect(readAssessmentOrigin(store, 'a1')).toEqual(expected);
  });
});

describe('creation times', () => {
  it.each<[unknown, number]>([
    [1_700_000_000, 1_700_000_000_000],
    [1_700_000_000_000, 1_700_000_000_000],
    [999_999_999_999, 999_999_999_999_000],
    ['2023-11-14T22:13:20.000Z', 1_700_000_000_000],
    ['yesterday', 0],
    [undefined, 0],
    [Number.NaN, 0],
  ])('%s is %s ms', (created, expected) => {
    expect(creationTimeMs(created)).toBe(expected);
  });

  it('orders attempts newest first, seconds and texts among milliseconds, and finds the latest graded', () => {
    const attempts = [
      { id: 'seconds', created: 1_700_000_000, isMarkingComplete: true },
      { id: 'ms', created: 1_600_000_000_000, isMarkingComplete: true },
      { id: 'text', created: '2024-01-01T00:00:00Z' },
      { id: 'unreadable', created: null },
    ];
    expect(attemptsNewestFirst(attempts).map((a) => a.id)).toEqual(['text', 'seconds', 'ms', 'unreadable']);
    expect(latestGradedAttempt(attempts)?.id).toBe('seconds');
  });
});

describe('labels', () => {
  it.each<[string, 'new' | 'edit' | undefined, string]>([
    ['/assessment/a1/grade/preview/student-report/u1', undefined, 'Student report'],
    ['/assessment/a1/grade/preview/form', undefined, 'Preview'],
    ['/assessment/a1/grade/users/u1/attempts/t1/form', 'new', 'New Attempt'],
    ['/assessment/a1/grade/users/u1/attempts/t1/form', undefined, 'Edit Attempt'],
    ['/assessment/a1/grade/users/u1/attempts/t1', 'new', 'Grading'],
    ['/attempt/t1', 'new', 'Attempt'],
    ['/assessment/a1', undefined, 'Assessment'],
  ])('the frame names %s (%s) "%s"', (path, mode, label) => {
    expect(framePageLabel(path, mode)).toBe(label);
  });

  it.each<[object | undefined, 'new' | 'edit' | undefined, string]>([
    [{ isMarkingComplete: true, submitted: true }, 'new', 'View Feedback'],
    [{ submitted: true }, 'new', 'Submitted Attempt'],
    [{ submitted: false }, 'new', 'New Attempt'],
    [undefined, 'new', 'New Attempt'],
    [{ submitted: false }, 'edit', 'Continue Attempt'],
    [undefined, undefined, 'Attempt'],
  ])('a learner’s attempt %j (%s) is "%s"', (attempt, mode, label) => {
    expect(studentAttemptLabel(attempt, mode)).toBe(label);
  });

  it('joins the title and the label, and counts attempts', () => {
    expect(barTitle('Persuasive Writing', 'Attempts')).toBe('Persuasive Writing · Attempts');
    expect(barTitle('', 'Preview')).toBe('Assessment · Preview');
    expect(attemptsCountLine(1)).toBe('1 attempt · Most recent first');
    expect(attemptsCountLine(3)).toBe('3 attempts · Most recent first');
  });

  it.each<[object, boolean, string]>([
    [{ id: 't1' }, true, 'Current attempt'],
    [{ id: 't2', isMarkingComplete: true }, false, 'Open grading'],
    [{ id: 't2', isMarkingComplete: true }, true, 'View feedback'],
    [{ id: 't2', submitted: true }, true, 'View attempt'],
    [{ id: 't2' }, true, 'Continue attempt'],
  ])('the card of %j (learner %s) says "%s"', (attempt, isStudent, text) => {
    expect(attemptActionText(attempt as { id: string }, 't1', isStudent)).toBe(text);
  });
});

describe('a learner on a trainer’s route', () => {
  const params = { assessmentId: 'a 1', userId: 'u9', attemptId: 't/1' };
  it.each([
    ['gradedAttemptForm', '/attempt/t%2F1'],
    ['grading', '/assessment/a%201'],
    ['assessmentPreview', '/assessment/a%201'],
    ['studentReport', '/assessment/a%201'],
    ['assessment', undefined],
    ['attempt', undefined],
  ])('%s goes to %s', (route, target) => {
    expect(studentRedirect(route, params)).toBe(target);
  });
});

describe('the owner of a save', () => {
  const loaded = { id: 't1', userId: 'u1', studentUserId: 's1' };
  it.each<[string, string, { userId?: string; attemptId?: string }, typeof loaded | undefined, string | undefined]>([
    ['the route’s user for the route’s attempt', 't1', { userId: 'u9', attemptId: 't1' }, loaded, 'u9'],
    ['the loaded attempt’s owner on a route without a user', 't1', { attemptId: 't1' }, loaded, 's1'],
    ['the loaded owner when the route’s user is for another attempt', 't1', { userId: 'u9', attemptId: 't2' }, loaded, 's1'],
    ['userId when the loaded attempt has no studentUserId', 't1', {}, { id: 't1', userId: 'u1', studentUserId: '' }, 'u1'],
    ['nothing known for another attempt: read it again', 't3', { attemptId: 't1' }, loaded, undefined],
    ['nothing known before the attempt is loaded', 't1', {}, undefined, undefined],
  ])('%s', (_, saved, route, attempt, owner) => {
    expect(knownSaveOwner(saved, route, attempt)).toBe(owner);
  });
});
