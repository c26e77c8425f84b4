// The rules of the class progress grid: each cell's status, text and colours from the learner's latest
// attempt, the averages, the summary figures, which attempt "Start marking" opens, the filter, and the
// check that every attempt an answer holds is the learner's own at that assessment.
import type { AttemptSummary } from '@lumenleaf/api-client';
import { isFiniteNumber } from './attempts';

export type CellStatus = 'not-started' | 'returned' | 'satisfactory' | 'not-satisfactory' | 'marked' | 'to-mark' | 'in-progress';
export type ProgressFilter = 'all' | 'to-mark' | 'not-satisfactory';

export interface ProgressColumn {
  id: string;
  name: string;
  /** Student id → that student's latest attempt. */
  attempts: ReadonlyMap<string, AttemptSummary>;
}

export const CELL_COLOURS: Record<CellStatus, { background: string; text: string }> = {
  'not-started': { background: '#eef0f4', text: '#475569' },
  returned: { background: '#ede9fe', text: '#6d28d9' },
  satisfactory: { background: '#dcfce7', text: '#15803d' },
  'not-satisfactory': { background: '#fee2e2', text: '#b91c1c' },
  marked: { background: '#eef0f4', text: '#475569' },
  'to-mark': { background: '#fef3c7', text: '#92400e' },
  'in-progress': { background: '#dbeafe', text: '#1d4ed8' },
};

export function attemptStatus(attempt: AttemptSummary | undefined): CellStatus {
  if (!attempt) return 'not-started';
  if (attempt.isMarkingComplete) {
    if (attempt.canRetry) return 'returned';
    if (isFiniteNumber(attempt.finalGrade) && isFiniteNumber(attempt.passMark)) return attempt.finalGrade >= attempt.passMark ? 'satisfactory' : 'not-satisfactory';
    return 'marked';
  }
  return attempt.submitted ? 'to-mark' : 'in-progress';
}

export function attemptLabel(attempt: AttemptSummary | undefined): string {
  if (!attempt) return 'Not started';
  if (attempt.isMarkingComplete) {
    if (attempt.canRetry) return 'Returned';
    if (!isFiniteNumber(attempt.finalGrade)) return 'Marked';
    return isFiniteNumber(attempt.maxMarks) && attempt.maxMarks > 0 ? `${attempt.finalGrade}/${attempt.maxMarks}` : String(attempt.finalGrade);
  }
  return attempt.submitted ? 'Submitted' : 'In progress';
}

/** The words a cell's title and name use: the two outcome statuses by name, else the cell's text. */
export function statusWords(attempt: AttemptSummary | undefined): string {
  const status = attemptStatus(attempt);
  if (status === 'satisfactory') return 'Satisfactory';
  if (status === 'not-satisfactory') return 'Not yet satisfactory';
  return attemptLabel(attempt);
}

/** Halves round up, also below zero (Math.round's own rule). */
const rounded = (value: number) => Math.round(value);

/** The mean percentage of the marked attempts that are not returned and have a grade out of a maximum. */
export function averageScore(attempts: Iterable<AttemptSummary | undefined>): number | undefined {
  let total = 0;
  let count = 0;
  for (const attempt of attempts) {
    if (!attempt?.isMarkingComplete || attempt.canRetry) continue;
    if (!isFiniteNumber(attempt.finalGrade) || !isFiniteNumber(attempt.maxMarks) || attempt.maxMarks <= 0) continue;
    total += (attempt.finalGrade / attempt.maxMarks) * 100;
    count += 1;
  }
  return count === 0 ? undefined : rounded(total / count);
}

export interface ProgressSummary {
  cells: number;
  submitted: number;
  submissionRate: number | undefined;
  averageScore: number | undefined;
  toMark: number;
  notStarted: number;
}

export function summarizeProgress(columns: readonly ProgressColumn[], studentIds: readonly string[]): ProgressSummary {
  const cells: (AttemptSummary | undefined)[] = [];
  for (const column of columns) for (const student of studentIds) cells.push(column.attempts.get(student));
  const submitted = cells.filter((attempt) => attempt && !attempt.canRetry && (attempt.submitted || attempt.isMarkingComplete)).length;
  return {
    cells: cells.length,
    submitted,
    submissionRate: cells.length === 0 ? undefined : rounded((submitted / cells.length) * 100),
    averageScore: averageScore(cells),
    toMark: cells.filter((attempt) => attemptStatus(attempt) === 'to-mark').length,
    notStarted: cells.filter((attempt) => !attempt).length,
  };
}

/** The first attempt waiting to be marked, columns in order and the students within each. */
export function nextToMark(columns: readonly ProgressColumn[], studentIds: readonly string[]): { column: ProgressColumn; studentId: string; attempt: AttemptSummary } | undefined {
  for (const column of columns) {
    for (const studentId of studentIds) {
      const attempt = column.attempts.get(studentId);
      if (attemptStatus(attempt) === 'to-mark') return { column, studentId, attempt: attempt! };
    }
  }
  return undefined;
}

/** The students the filter leaves: all, or those with at least one cell in the filter's status. */
export function filterStudents<S extends { id: string }>(students: readonly S[], columns: readonly ProgressColumn[], filter: ProgressFilter): S[] {
  if (filter === 'all') return [...students];
  return students.filter((student) => columns.some((column) => attemptStatus(column.attempts.get(student.id)) === filter));
}

/**
 * Every attempt of an answer must be at this assessment and, where it names one, for this learner: a
 * server that gave another learner's attempts must not have them shown as this one's.
 */
export function ownedAttempts(attempts: readonly AttemptSummary[], assessmentId: string, studentId: string): boolean {
  return attempts.every(
    (attempt) =>
      typeof attempt.id === 'string' &&
      attempt.id !== '' &&
      attempt.assessmentId === assessmentId &&
      (attempt.studentUserId == null || attempt.studentUserId === studentId) &&
      (attempt.userId == null || attempt.userId === studentId),
  );
}

/** A student's initials: first letters of first and last name, "?" when both are missing. */
export function initials(firstName: string | null | undefined, lastName: string | null | undefined): string {
  const letters = `${firstName?.trim().charAt(0) ?? ''}${lastName?.trim().charAt(0) ?? ''}`.toUpperCase();
  return letters || '?';
}

export function studentName(person: { firstName?: string | null; lastName?: string | null; email?: string | null }): string {
  return `${person.firstName ?? ''} ${person.lastName ?? ''}`.trim() || person.email?.trim() || 'Student';
}

export const BADGE_BACKGROUNDS = ['#fde68a', '#bfdbfe', '#bbf7d0', '#fbcfe8'] as const;
