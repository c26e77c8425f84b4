// The backup of an attempt's answers: the file the learner downloads, its name, how a chosen file is read
// back and checked, which of its answers land in the form, and the answers that match no question.
import { practicalElements, traverseElements, type ElementNode } from '../model';

export const BACKUP_VERSION = 1;
export const BACKUP_UNREADABLE = 'Failed to read backup file. Invalid file format.';
export const BACKUP_OTHER_USER = 'This backup file belongs to a different user and cannot be restored here.';

export interface BackupAnswer {
  contentId: string;
  type?: string;
  answer: unknown;
  marks?: number | null;
  notes?: string | null;
  [member: string]: unknown;
}

export interface AttemptBackup {
  version: number;
  exportedAt: string;
  attemptId: string | null;
  moodleUserId: number | null;
  answers: BackupAnswer[];
  /** The grader's backups say "grading". */
  type?: string;
  overallNotes?: string | null;
}

/** "assessment-backup-<yyyy-mm-dd>.json", the day in UTC. */
export function backupFileName(now: Date, kind: 'assessment' | 'grading' = 'assessment'): string {
  return `${kind}-backup-${now.toISOString().slice(0, 10)}.json`;
}

export interface BackupSource {
  attemptId?: string | null;
  moodleUserId?: number | null;
  content: readonly ElementNode[];
  /** The form's values by question id. */
  values: Readonly<Record<string, unknown>>;
  /** The chosen questions of each selection group, by group id. */
  selections?: Readonly<Record<string, readonly string[] | undefined>>;
  now?: Date;
}

export function buildAttemptBackup({ attemptId, moodleUserId, content, values, selections = {}, now = new Date() }: BackupSource): AttemptBackup {
  const questions = practicalElements([...content]).map((element) => ({ contentId: element.id, type: element.type, answer: values[element.id] ?? null }));
  const groups = Object.entries(selections).map(([contentId, chosen]) => ({ contentId, type: 'FieldGroup', answer: [...(chosen ?? [])] }));
  return { version: BACKUP_VERSION, exportedAt: now.toISOString(), attemptId: attemptId ?? null, moodleUserId: moodleUserId ?? null, answers: [...questions, ...groups] };
}

/** Saves the backup as a download through a link, as the page has no other way to write a file. */
export function downloadJson(value: unknown, fileName: string): void {
  const url = URL.createObjectURL(new Blob([JSON.stringify(value, null, 2)], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken the data by the next turn.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export type BackupReading = { backup: AttemptBackup; error?: undefined } | { error: string; backup?: undefined };

/**
 * A chosen file's text as a backup: it must be JSON with an `answers` list; a backup of another user (both
 * ids set and not 0, and different) is refused. An id of 0 is an attempt made outside a learning system.
 */
export function readBackup(text: string, attemptMoodleUserId: number | null | undefined): BackupReading {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text) as unknown;
  } catch {
    return { error: BACKUP_UNREADABLE };
  }
  if (parsed === null || typeof parsed !== 'object' || !Array.isArray((parsed as { answers?: unknown }).answers)) return { error: BACKUP_UNREADABLE };
  const backup = parsed as AttemptBackup;
  if (!backup.answers.every((answer) => answer !== null && typeof answer === 'object' && typeof answer.contentId === 'string')) return { error: BACKUP_UNREADABLE };
  const theirs = typeof backup.moodleUserId === 'number' ? backup.moodleUserId : 0;
  const mine = typeof attemptMoodleUserId === 'number' ? attemptMoodleUserId : 0;
  if (theirs !== 0 && mine !== 0 && theirs !== mine) return { error: BACKUP_OTHER_USER };
  return { backup };
}

/** The ids a backup answer may fill: every question and every group of the content. */
function fillableIds(content: readonly ElementNode[]): Set<string> {
  const ids = new Set<string>();
  traverseElements([...content], {
    onPracticalField: (element) => ids.add(element.id),
    onFieldGroup: (group) => ids.add(group.id),
  });
  return ids;
}

/** The values a confirmed restore sets, by id: answers of current questions and groups that are not null. */
export function restoredValues(backup: AttemptBackup, content: readonly ElementNode[]): Record<string, unknown> {
  const ids = fillableIds(content);
  const values: Record<string, unknown> = {};
  for (const answer of backup.answers) if (ids.has(answer.contentId) && answer.answer !== null && answer.answer !== undefined) values[answer.contentId] = answer.answer;
  return values;
}

export const restoredText = (count: number) => `Restored ${count} answers from backup`;
