import { describe, expect, it } from 'vitest';
import {
  attemptDateText,
  attemptNumber,
  bestMarkedAttempt,
  bestSubmittedAttempt,
  mainCardOf,
  mayStartNewAttempt,
  newestFirst,
  statusChip,
  visibleAttempts,
} from './selectionRules';
import { attempt } from './testAttempts';

const draft = (created: number) => attempt({ id: `d${created}`, created });
const waiting = (created: number) => attempt({ id: `w${created}`, created, submitted: true });
const failed = (created: number, extra = {}) =>
  attempt({ id: `f${created}`, created, submitted: true, isMarkingComplete: true, finalGrade: 1, passMark: 3, allowedAttempts: 3, ...extra });
const passed = (created: number) => attempt({ id: `p${created}`, created, submitted: true, isMarkingComplete: true, finalGrade: 3, passMark: 3 });

describe('the new-attempt rule', () => {
  it.each([
    ['no attempt yet', [], 'traditional', true],
    ['a draft', [draft(1)], 'traditional', false],
    ['one waiting for marking', [waiting(1)], 'traditional', false],
    ['three failed of three allowed', [failed(3), failed(2), failed(1)], 'traditional', false],
    ['three failed, the newest returned for a retry', [failed(3, { canRetry: true }), failed(2), failed(1)], 'traditional', true],
    ['two failed of three allowed', [failed(2), failed(1)], 'traditional', true],
    ['a passed attempt older than a failed one', [failed(2), passed(1)], 'traditional', false],
    ['a checklist', [], 'checklist', false],
    ['an assessment whose kind could not be read', [], 'unknown', false],
  ])('%s', (_name, attempts, kind, allowed) => {
    expect(mayStartNewAttempt(newestFirst(attempts), kind)).toBe(allowed);
  });
});

describe('the main card', () => {
  it.each([
    ['a draft', [failed(1), draft(2)], 'traditional', 'continue', 'd2'],
    ['a passed attempt older than a draft still leads with the draft', [passed(1), draft(2)], 'traditional', 'continue', 'd2'],
    ['the newest waiting', [failed(1), waiting(2)], 'traditional', 'waiting', 'w2'],
    ['the newest passed', [failed(1), passed(2)], 'traditional', 'completed', 'p2'],
    ['an unknown kind', [failed(1)], 'unknown', 'unavailable', undefined],
    ['a checklist', [], 'checklist', 'checklist', undefined],
    ['room for another', [failed(1)], 'traditional', 'start', undefined],
  ])('%s', (_name, attempts, kind, card, attemptId) => {
    const main = mainCardOf(newestFirst(attempts), kind);
    expect(main.kind).toBe(card);
    expect('attempt' in main ? main.attempt.id : undefined).toBe(attemptId);
  });

  it('offers no start once the limit is reached', () => {
    expect(mainCardOf(newestFirst([failed(3), failed(2), failed(1)]), 'traditional')).toEqual({ kind: 'start', allowed: false });
  });
});

describe('the list', () => {
  it('sorts newest first, numbers from the oldest and shows a checklist only its submitted attempts', () => {
    const attempts = newestFirst([draft(1), waiting(3), failed(2)]);
    expect(attempts.map((each) => each.id)).toEqual(['w3', 'f2', 'd1']);
    expect(attempts.map((each) => attemptNumber(attempts, each))).toEqual([3, 2, 1]);
    expect(visibleAttempts(attempts, 'checklist').map((each) => each.id)).toEqual(['w3', 'f2']);
    expect(visibleAttempts(attempts, 'traditional')).toHaveLength(3);
  });

  it.each([
    ['passed', { finalGrade: 3, passMark: 3, submitted: true }, 'Satisfactory'],
    ['failed', { finalGrade: 2, passMark: 3, submitted: true }, 'Not Yet Satisfactory'],
    ['graded against a pass mark of 0', { finalGrade: 2, passMark: 0, submitted: true }, 'Submitted'],
    ['submitted, no grade', { submitted: true }, 'Submitted'],
    ['a draft', {}, 'Draft'],
  ])('the chip of %s', (_name, members, chip) => {
    expect(statusChip(attempt(members))).toBe(chip);
  });

  it.each([
    [new Date(2026, 2, 1, 10, 0).getTime(), 'Mar 1, 2026, 10:00 AM'],
    [new Date(2026, 11, 24, 15, 5).getTime(), 'Dec 24, 2026, 03:05 PM'],
    [new Date(2026, 2, 1, 10, 0).toISOString(), 'Mar 1, 2026, 10:00 AM'],
    [undefined, ''],
  ])('writes %s as "%s"', (value, text) => {
    expect(attemptDateText(value)).toBe(text);
  });
});

describe('the attempt answers come from', () => {
  it('when starting: the newest submitted and marked attempt by submission time', () => {
    const early = attempt({ id: 'early', created: 5, submitted: true, isMarkingComplete: true, submittedAt: 10 });
    const late = attempt({ id: 'late', created: 1, submitted: true, isMarkingComplete: true, submittedAt: 20 });
    const unmarked = attempt({ id: 'unmarked', created: 9, submitted: true, submittedAt: 30 });
    expect(bestSubmittedAttempt([early, late, unmarked])?.id).toBe('late');
    expect(bestSubmittedAttempt([unmarked])).toBeUndefined();
  });

  it('in the form: the newest marked attempt by creation other than the current one', () => {
    const older = attempt({ id: 'older', created: 1, isMarkingComplete: true });
    const current = attempt({ id: 'current', created: 3, isMarkingComplete: true });
    const newer = attempt({ id: 'newer', created: 2, isMarkingComplete: true });
    expect(bestMarkedAttempt([older, current, newer], 'current')?.id).toBe('newer');
  });
});
