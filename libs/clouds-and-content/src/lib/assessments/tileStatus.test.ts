import type { AttemptSummary } from '@lumenleaf/api-client';
import { describe, expect, it } from 'vitest';
import { createdTime, latestAttempt } from './attempts';
import { tileFooter, tileLinkName, tileScore, tileStatus, type AttemptsState } from './tileStatus';

const attempt = (more: Partial<AttemptSummary>): AttemptSummary => ({ id: 't', assessmentId: 'a', ...more });
const loaded = (latest?: Partial<AttemptSummary>): AttemptsState => ({ state: 'loaded', latest: latest && attempt(latest) });

describe('the latest attempt', () => {
  it.each<[string, unknown[], string | undefined]>([
    ['seconds against milliseconds half a second later', [{ id: 's', created: 1_700_000_000 }, { id: 'ms', created: 1_700_000_000_500 }], 'ms'],
    ['milliseconds against seconds a second later', [{ id: 'ms', created: 1_700_000_000_500 }, { id: 's', created: 1_700_000_001 }], 's'],
    ['equal times keep the earlier', [{ id: 'first', created: 5_000 }, { id: 'second', created: 5 }], 'first'],
    ['a date text', [{ id: 'old', created: 1_600_000_000_000 }, { id: 'text', created: '2024-03-01T10:00:00Z' }], 'text'],
    ['bad text counts as 0', [{ id: 'bad', created: 'yesterday' }, { id: 'zero', created: 0 }], 'bad'],
    ['bad text loses to any time', [{ id: 'bad', created: 'soon' }, { id: 'one', created: 1 }], 'one'],
    ['none', [], undefined],
  ])('%s', (_, attempts, id) => {
    expect(latestAttempt(attempts as AttemptSummary[])?.id).toBe(id);
  });

  it('reads created times', () => {
    expect([createdTime(2), createdTime(1e12), createdTime('x'), createdTime(undefined), createdTime(NaN)]).toEqual([2000, 1e12, 0, 0, 0]);
  });
});

describe('a tile’s status, score and footer', () => {
  it.each<[string, string, AttemptsState, string | undefined, string | undefined, string]>([
    ['a teacher', 'Teacher', { state: 'loading' }, 'View submissions', undefined, 'Open grading overview'],
    ['an admin', 'SchoolAdmin', loaded(), undefined, undefined, 'English 9'],
    ['a student loading', 'Student', { state: 'loading' }, 'Loading…', undefined, 'Loading…'],
    ['a student whose attempts failed', 'Student', { state: 'failed' }, 'Status unavailable', undefined, 'Status unavailable'],
    ['a student without attempts', 'Student', loaded(), 'Not started', undefined, 'Ready to start'],
    ['a draft', 'Student', loaded({ submitted: false }), 'In progress', undefined, 'Continue assessment'],
    ['a submission', 'Student', loaded({ submitted: true }), 'Submitted', undefined, 'Awaiting marking'],
    ['a returned attempt, whatever its grade', 'Student', loaded({ isMarkingComplete: true, canRetry: true, finalGrade: 9, passMark: 5, maxMarks: 10 }), 'Returned', '9/10', 'Review feedback'],
    ['a pass', 'Student', loaded({ isMarkingComplete: true, finalGrade: 5, passMark: 5, maxMarks: 10 }), 'Satisfactory', '5/10', 'View feedback'],
    ['a fail', 'Student', loaded({ isMarkingComplete: true, finalGrade: 4, passMark: 5 }), 'Not yet satisfactory', '4', 'View feedback'],
    ['marked without a pass mark', 'Student', loaded({ isMarkingComplete: true, finalGrade: 3 }), 'Marked', '3', 'View feedback'],
    ['marked without a grade', 'Student', loaded({ isMarkingComplete: true }), 'Marked', undefined, 'View feedback'],
  ])('%s', (_, role, attempts, status, score, footer) => {
    const shown = tileStatus(role, attempts);
    expect(shown).toBe(status);
    expect(tileScore(role, attempts)).toBe(score);
    expect(tileFooter(role, shown, 'English 9')).toBe(footer);
  });

  it('falls back for other roles without a course, and names the link', () => {
    expect(tileFooter('Admin', undefined, '  ')).toBe('Online assessment');
    expect(tileLinkName('  ', 'Submitted', 'Awaiting marking')).toBe('VET Assessment, Submitted, Awaiting marking');
    expect(tileLinkName(' Essay ', undefined, 'Online assessment')).toBe('Essay');
  });
});
