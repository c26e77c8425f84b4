// What a learner's list of attempts allows: which attempts show, which have passed, whether a new one may
// start, which card leads the list, each attempt's chip and how its dates read.
import { ASSESSMENT_TYPES, type Attempt } from '../model';

/** The assessment's kind as the content read gave it; unknown while that read fails. */
export type AssessmentKind = string | 'unknown';

type AttemptFacts = Pick<Attempt, 'id' | 'created' | 'submitted' | 'isMarkingComplete' | 'finalGrade' | 'passMark' | 'canRetry' | 'allowedAttempts'> &
  Partial<Pick<Attempt, 'submittedAt' | 'maxMarks' | 'content'>>;

/** Milliseconds of a stored time stamp: a number as it is, ISO text read; NaN for anything else. */
export function timeOf(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string') return Date.parse(value);
  return Number.NaN;
}

export function newestFirst<A extends Pick<Attempt, 'created'>>(attempts: readonly A[]): A[] {
  return [...attempts].sort((a, b) => (timeOf(b.created) || 0) - (timeOf(a.created) || 0));
}

/** A checklist lists only what the trainer has submitted; every other kind lists all. */
export function visibleAttempts<A extends AttemptFacts>(attempts: readonly A[], kind: AssessmentKind): A[] {
  return kind === ASSESSMENT_TYPES.checklist ? attempts.filter((attempt) => attempt.submitted) : [...attempts];
}

export function hasPassed(attempt: AttemptFacts): boolean {
  return typeof attempt.finalGrade === 'number' && attempt.passMark !== undefined && attempt.passMark !== null && attempt.finalGrade >= attempt.passMark;
}

/** Whether the learner may start another attempt, given the visible attempts newest first. */
export function mayStartNewAttempt(visible: readonly AttemptFacts[], kind: AssessmentKind): boolean {
  if (kind === 'unknown' || kind === ASSESSMENT_TYPES.checklist) return false;
  const newest = visible[0];
  if (!newest) return true;
  if (visible.some(hasPassed) || !newest.isMarkingComplete) return false;
  return visible.length < (newest.allowedAttempts ?? 1) || newest.canRetry === true;
}

export type MainCard =
  | { kind: 'continue'; attempt: AttemptFacts }
  | { kind: 'waiting'; attempt: AttemptFacts }
  | { kind: 'completed'; attempt: AttemptFacts }
  | { kind: 'unavailable' }
  | { kind: 'checklist' }
  | { kind: 'start'; allowed: boolean };

/** The card that leads the list, the first that applies. */
export function mainCardOf(visible: readonly AttemptFacts[], kind: AssessmentKind): MainCard {
  const draft = visible.find((attempt) => !attempt.submitted);
  if (draft) return { kind: 'continue', attempt: draft };
  const newest = visible[0];
  if (newest?.submitted && !newest.isMarkingComplete) return { kind: 'waiting', attempt: newest };
  // Here a grade only needs to be present to count as the completed attempt.
  if (newest && newest.finalGrade !== undefined && newest.passMark !== undefined && newest.passMark !== null && newest.finalGrade >= newest.passMark) {
    return { kind: 'completed', attempt: newest };
  }
  if (kind === 'unknown') return { kind: 'unavailable' };
  if (kind === ASSESSMENT_TYPES.checklist) return { kind: 'checklist' };
  return { kind: 'start', allowed: mayStartNewAttempt(visible, kind) };
}

/** Attempt numbers count from the oldest, which is 1. */
export function attemptNumber(visible: readonly Pick<Attempt, 'id'>[], attempt: Pick<Attempt, 'id'>): number {
  return visible.length - visible.findIndex((each) => each.id === attempt.id);
}

export type StatusChip = 'Satisfactory' | 'Not Yet Satisfactory' | 'Submitted' | 'Draft';

export function statusChip(attempt: AttemptFacts): StatusChip {
  if (typeof attempt.finalGrade === 'number' && attempt.passMark !== undefined && attempt.passMark !== null && attempt.passMark !== 0) {
    return attempt.finalGrade >= attempt.passMark ? 'Satisfactory' : 'Not Yet Satisfactory';
  }
  return attempt.submitted ? 'Submitted' : 'Draft';
}

export function marksPercent(finalGrade: number, maxMarks: number | undefined): number {
  return maxMarks ? Math.round((finalGrade / maxMarks) * 100) : 0;
}

const DATE_FORMAT = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric', hour: '2-digit', minute: '2-digit' });

/** "Mar 1, 2026, 10:00 AM"; the empty text for no readable time. */
export function attemptDateText(value: unknown): string {
  const time = timeOf(value);
  return Number.isFinite(time) ? DATE_FORMAT.format(time) : '';
}

/** The attempt answers are carried over from when a new one starts: the newest submitted and marked. */
export function bestSubmittedAttempt<A extends AttemptFacts>(attempts: readonly A[]): A | undefined {
  return attempts
    .filter((attempt) => attempt.submitted && attempt.isMarkingComplete && attempt.submittedAt !== undefined && attempt.submittedAt !== null)
    .reduce<A | undefined>((best, attempt) => (!best || timeOf(attempt.submittedAt) > timeOf(best.submittedAt) ? attempt : best), undefined);
}

/** The attempt the form shows previous answers from: the newest marked one other than the current. */
export function bestMarkedAttempt<A extends AttemptFacts>(attempts: readonly A[], currentId: string | undefined): A | undefined {
  return newestFirst(attempts).find((attempt) => attempt.isMarkingComplete && attempt.id !== currentId);
}
