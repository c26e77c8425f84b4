// What an assessment tile says to the signed-in user: its status, its colours, the score and the
// footer line, by role and by the learner's latest attempt.
import type { AttemptSummary } from '@lumenleaf/api-client';
import { isFiniteNumber } from './attempts';

export type TileStatus =
  | 'Not started'
  | 'In progress'
  | 'Submitted'
  | 'Returned'
  | 'Satisfactory'
  | 'Not yet satisfactory'
  | 'Marked'
  | 'View submissions'
  | 'Loading…'
  | 'Status unavailable';

export type TintName = 'blue' | 'purple' | 'green' | 'red' | 'amber' | 'neutral';

export interface Tint {
  surface: string;
  ink: string;
}

export const TINTS: Record<TintName, Tint> = {
  blue: { surface: '#dfeaff', ink: '#234394' },
  purple: { surface: '#eee5fc', ink: '#59269f' },
  green: { surface: '#ddf2e5', ink: '#196039' },
  red: { surface: '#fce2e5', ink: '#962332' },
  amber: { surface: '#fff3d5', ink: '#8b4517' },
  neutral: { surface: '#f5f7fa', ink: '#526177' },
};

/** Each status's badge (the design system's palette) and tile tint. */
export const STATUS_LOOKS: Record<TileStatus, { badge: string; tint: TintName }> = {
  'Not started': { badge: 'lmf-bg-slate-100 lmf-text-slate-600', tint: 'blue' },
  'In progress': { badge: 'lmf-bg-blue-100 lmf-text-blue-600', tint: 'blue' },
  Submitted: { badge: 'lmf-bg-purple-100 lmf-text-purple-600', tint: 'purple' },
  Satisfactory: { badge: 'lmf-bg-green-100 lmf-text-green-700', tint: 'green' },
  'Not yet satisfactory': { badge: 'lmf-bg-red-100 lmf-text-red-700', tint: 'red' },
  Returned: { badge: 'lmf-bg-amber-100 lmf-text-amber-700', tint: 'amber' },
  Marked: { badge: 'lmf-bg-green-100 lmf-text-green-700', tint: 'green' },
  'View submissions': { badge: 'lmf-bg-blue-100 lmf-text-blue-600', tint: 'blue' },
  'Loading…': { badge: 'lmf-bg-slate-100 lmf-text-slate-600', tint: 'neutral' },
  'Status unavailable': { badge: 'lmf-bg-slate-100 lmf-text-slate-600', tint: 'neutral' },
};

/** Where a learner's attempts stand: loading, failed, or loaded with the latest (none when not begun). */
export type AttemptsState = { state: 'loading' } | { state: 'failed' } | { state: 'loaded'; latest: AttemptSummary | undefined };

export function attemptTileStatus(latest: AttemptSummary | undefined): TileStatus {
  if (!latest) return 'Not started';
  if (latest.isMarkingComplete) {
    if (latest.canRetry) return 'Returned';
    if (isFiniteNumber(latest.finalGrade) && isFiniteNumber(latest.passMark)) return latest.finalGrade >= latest.passMark ? 'Satisfactory' : 'Not yet satisfactory';
    return 'Marked';
  }
  return latest.submitted ? 'Submitted' : 'In progress';
}

/** No status for roles other than learners and teachers: their tiles are neutral. */
export function tileStatus(role: string, attempts: AttemptsState): TileStatus | undefined {
  if (role === 'Teacher') return 'View submissions';
  if (role !== 'Student') return undefined;
  if (attempts.state === 'failed') return 'Status unavailable';
  if (attempts.state === 'loading') return 'Loading…';
  return attemptTileStatus(attempts.latest);
}

/** A learner's marked score: "grade/max", or the grade alone without a maximum. */
export function tileScore(role: string, attempts: AttemptsState): string | undefined {
  if (role !== 'Student' || attempts.state !== 'loaded') return undefined;
  const latest = attempts.latest;
  if (!latest?.isMarkingComplete || !isFiniteNumber(latest.finalGrade)) return undefined;
  return isFiniteNumber(latest.maxMarks) ? `${latest.finalGrade}/${latest.maxMarks}` : String(latest.finalGrade);
}

const STUDENT_FOOTERS: Partial<Record<TileStatus, string>> = {
  'In progress': 'Continue assessment',
  Submitted: 'Awaiting marking',
  Returned: 'Review feedback',
  'Not started': 'Ready to start',
  Satisfactory: 'View feedback',
  Marked: 'View feedback',
  'Not yet satisfactory': 'View feedback',
};

export function tileFooter(role: string, status: TileStatus | undefined, course: string | null | undefined): string {
  if (role === 'Teacher') return 'Open grading overview';
  if (role !== 'Student') return course?.trim() || 'Online assessment';
  return (status && STUDENT_FOOTERS[status]) ?? status ?? '';
}

/** The title a tile shows: the name, trimmed, or "Assessment". */
export const tileTitle = (name: string | null | undefined) => name?.trim() || 'Assessment';

/** What a screen reader hears for the tile's link. */
export function tileLinkName(name: string | null | undefined, status: TileStatus | undefined, footer: string): string {
  const title = name?.trim() || 'VET Assessment';
  return status ? `${title}, ${status}, ${footer}` : title;
}

/** A tile at most this wide takes the compact form. */
export const COMPACT_TILE_PX = 115;
