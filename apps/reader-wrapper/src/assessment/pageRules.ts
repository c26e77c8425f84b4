// The assessment pages' rules: the cloud an assessment was opened from, attempts by creation time, the
// labels of the bar, where a learner on a trainer's route is sent, and whose attempt a save writes.
import type { LumenleafAttempt } from './attemptClient';

/** The states of an attempt the labels read. */
type AttemptState = { isMarkingComplete?: boolean; submitted?: boolean };

export interface AssessmentOrigin {
  cloudId: string;
  cloudName: string;
  containerPosition: number;
  cloudPosition: number;
  selectedCloudId?: string;
}

export const originKey = (assessmentId: string) => `assessment-origin:${assessmentId}`;

const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** The origin the library wrote for the assessment; anything unreadable or incomplete is no origin. */
export function readAssessmentOrigin(storage: Pick<Storage, 'getItem'> | undefined, assessmentId: string | undefined): AssessmentOrigin | undefined {
  if (!assessmentId || !storage) return undefined;
  let value: unknown;
  try {
    const text = storage.getItem(originKey(assessmentId));
    if (text === null) return undefined;
    value = JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
  if (value === null || typeof value !== 'object') return undefined;
  const entry = value as Record<string, unknown>;
  if (typeof entry.cloudId !== 'string' || typeof entry.cloudName !== 'string' || !isFiniteNumber(entry.containerPosition) || !isFiniteNumber(entry.cloudPosition)) return undefined;
  return {
    cloudId: entry.cloudId,
    cloudName: entry.cloudName,
    containerPosition: entry.containerPosition,
    cloudPosition: entry.cloudPosition,
    ...(typeof entry.selectedCloudId === 'string' ? { selectedCloudId: entry.selectedCloudId } : {}),
  };
}

/** The session's storage, or none where reading it is refused. */
export function sessionStorageOrNone(): Storage | undefined {
  try {
    return window.sessionStorage;
  } catch {
    return undefined;
  }
}

const SECONDS_BELOW = 1_000_000_000_000;

/** A creation time in milliseconds: numbers below 1e12 count as seconds, texts are read as dates, else 0. */
export function creationTimeMs(created: unknown): number {
  if (typeof created === 'number' && Number.isFinite(created)) return created < SECONDS_BELOW ? created * 1000 : created;
  if (typeof created === 'string') {
    const time = Date.parse(created);
    return Number.isNaN(time) ? 0 : time;
  }
  return 0;
}

export function attemptsNewestFirst<A extends { created?: unknown }>(attempts: readonly A[]): A[] {
  return [...attempts].sort((a, b) => creationTimeMs(b.created) - creationTimeMs(a.created));
}

export function latestGradedAttempt<A extends { created?: unknown; isMarkingComplete?: boolean }>(attempts: readonly A[]): A | undefined {
  return attemptsNewestFirst(attempts).find((attempt) => attempt.isMarkingComplete === true);
}

export type AttemptMode = 'new' | 'edit';

export function attemptModeOf(state: unknown): AttemptMode | undefined {
  const mode = state !== null && typeof state === 'object' ? (state as { assessmentAttemptMode?: unknown }).assessmentAttemptMode : undefined;
  return mode === 'new' || mode === 'edit' ? mode : undefined;
}

const TRAINER_FORM = /\/grade\/users\/[^/]+\/attempts\/[^/]+\/form$/;

/** The frame's own label of a page, from its address. */
export function framePageLabel(pathname: string, mode: AttemptMode | undefined): string {
  if (pathname.includes('student-report')) return 'Student report';
  if (pathname.endsWith('/preview/form')) return 'Preview';
  if (TRAINER_FORM.test(pathname)) return mode === 'new' ? 'New Attempt' : 'Edit Attempt';
  if (pathname.includes('/grade/')) return 'Grading';
  if (pathname.startsWith('/attempt/')) return 'Attempt';
  return 'Assessment';
}

/** A learner's label of the attempt page. */
export function studentAttemptLabel(attempt: AttemptState | undefined, mode: AttemptMode | undefined): string {
  if (attempt?.isMarkingComplete) return 'View Feedback';
  if (attempt?.submitted) return 'Submitted Attempt';
  if (mode === 'new') return 'New Attempt';
  return attempt ? 'Continue Attempt' : 'Attempt';
}

/** The bar's title: the assessment's name and the page label. */
export function barTitle(name: string | null | undefined, label: string): string {
  return `${name || 'Assessment'} · ${label}`;
}

export type StaffRoute = 'studentReport' | 'assessmentPreview' | 'gradedAttemptForm' | 'grading';

/** Where a learner who opens a trainer's route is sent: their attempt for the form, else the assessment. */
export function studentRedirect(route: string, params: Record<string, string | undefined>): string | undefined {
  const segment = (value: string | undefined) => encodeURIComponent(value ?? '');
  if (route === 'gradedAttemptForm') return `/attempt/${segment(params.attemptId)}`;
  if (route === 'studentReport' || route === 'assessmentPreview' || route === 'grading') return `/assessment/${segment(params.assessmentId)}`;
  return undefined;
}

/**
 * Whose attempt a save writes: the route's user when the route names one and the save is the route's
 * attempt, else the loaded attempt's owner when it is that attempt; otherwise it must be read again.
 */
export function knownSaveOwner(
  saved: string,
  route: { userId?: string; attemptId?: string },
  loaded: Pick<LumenleafAttempt, 'id' | 'userId' | 'studentUserId'> | undefined,
): string | undefined {
  if (route.userId && route.attemptId === saved) return route.userId;
  if (loaded && loaded.id === saved) return loaded.studentUserId || loaded.userId || undefined;
  return undefined;
}

/** "Attempts" dialog's count line. */
export function attemptsCountLine(count: number): string {
  return `${count} ${count === 1 ? 'attempt' : 'attempts'} · Most recent first`;
}

export type AttemptStatus = 'Graded' | 'Submitted' | 'In progress';

export function attemptStatusOf(attempt: AttemptState): AttemptStatus {
  return attempt.isMarkingComplete ? 'Graded' : attempt.submitted ? 'Submitted' : 'In progress';
}

/** What choosing an attempt's card does, in words. */
export function attemptActionText(attempt: AttemptState & { id: string }, currentId: string | undefined, isStudent: boolean): string {
  if (attempt.id === currentId) return 'Current attempt';
  if (!isStudent) return 'Open grading';
  const status = attemptStatusOf(attempt);
  return status === 'Graded' ? 'View feedback' : status === 'Submitted' ? 'View attempt' : 'Continue attempt';
}
