// The assessment service's rules for attempts, as pure functions: when another attempt may start, how an
// attempt's marks follow from its answers, and what a learner may change of their own attempt. The page
// applies the same new-attempt rule, but a hand-written request would skip the page; the service decides.
import type { WireRecord } from '../db/collections';

type Answer = Record<string, unknown> & { contentId?: unknown; answers?: unknown };
type Element = Record<string, unknown> & { id?: unknown; type?: unknown; extraAttributes?: Record<string, unknown> };

const DISPLAY_TYPES = new Set(['TitleField', 'SubTitleField', 'ParagraphField', 'SeparatorField', 'SpacerField', 'ImageField', 'VideoField', 'AudioField', 'FileAttachmentField', 'IFrameField']);

/** Members the service fills and keeps: a write never changes them. */
export const SERVICE_MEMBERS = [
  'id',
  'entity',
  'action',
  'assessmentId',
  'userId',
  'studentUserId',
  'created',
  'finalGrade',
  'maxMarks',
  'passMark',
  'data',
  'learnerInstructions',
  'trainerInstructions',
  'assessmentUploadIds',
  'uploadDocs',
  // Copies of the assessment made at the start: the questions' worth and the attempt limit.
  'content',
  'allowedAttempts',
] as const;

/** What only a trainer decides about an attempt. */
export const TRAINER_MEMBERS = ['isMarkingComplete', 'canRetry', 'notes', 'offlineDocumentResult', 'offlineFeedbackDocuments'] as const;

/** The members of an answer that belong to its grading; the learner's own files (`uploadIds`) are not among them. */
export const ANSWER_GRADING_MEMBERS = ['marks', 'criterionResults', 'notes', 'annotations', 'plagiarismReport', 'feedbackDocumentIds'] as const;

const createdOf = (attempt: WireRecord) => (typeof attempt.created === 'number' ? attempt.created : 0);

/** Oldest first. */
export function byCreation(attempts: readonly WireRecord[]): WireRecord[] {
  return [...attempts].sort((a, b) => createdOf(a) - createdOf(b));
}

export function hasPassed(attempt: WireRecord): boolean {
  return typeof attempt.finalGrade === 'number' && typeof attempt.passMark === 'number' && attempt.finalGrade >= attempt.passMark;
}

/** Why no new attempt may start after these attempts of one learner, or null when one may. */
export function newAttemptRefusal(attempts: readonly WireRecord[]): string | null {
  if (!attempts.length) return null;
  if (attempts.some(hasPassed)) return 'An attempt at this assessment has passed already';
  const newest = byCreation(attempts).at(-1)!;
  if (newest.isMarkingComplete !== true) return 'The newest attempt has not been marked yet';
  const allowed = typeof newest.allowedAttempts === 'number' ? newest.allowedAttempts : 1;
  if (attempts.length >= allowed && newest.canRetry !== true) return 'No attempts are left at this assessment';
  return null;
}

const number = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);
const list = (value: unknown): Element[] | undefined => (Array.isArray(value) ? (value as Element[]) : undefined);
const childrenOf = (group: Element) => list(group.content) ?? list(group.extraAttributes?.content) ?? [];

function isSelectionGroup(group: Element): boolean {
  const attributes = group.extraAttributes ?? {};
  return attributes.required === true && attributes.requireUpToPassMarkOnly === true && attributes.limitToSelectedQuestions === true && number(group.passMark, 1) > 0;
}

/** The answers by question id, nested answers of older records included. */
function answersById(answers: unknown): Map<string, Answer> {
  const byId = new Map<string, Answer>();
  const walk = (items: unknown) => {
    for (const answer of Array.isArray(items) ? (items as Answer[]) : []) {
      if (typeof answer?.contentId === 'string' && !byId.has(answer.contentId)) byId.set(answer.contentId, answer);
      walk(answer?.answers);
    }
  };
  walk(answers);
  return byId;
}

/** The questions that count: every one, but those a learner's choice of questions left out. */
function countedQuestions(elements: readonly Element[], answers: Map<string, Answer>): Element[] {
  const counted: Element[] = [];
  const walk = (items: readonly Element[], skipped: boolean) => {
    for (const element of items) {
      if (DISPLAY_TYPES.has(String(element.type))) continue;
      if (element.type !== 'FieldGroup') {
        if (!skipped) counted.push(element);
        continue;
      }
      const chosen = !skipped && isSelectionGroup(element) ? answers.get(String(element.id))?.answer : undefined;
      const choosing = !skipped && isSelectionGroup(element);
      for (const child of childrenOf(element)) walk([child], skipped || (choosing && !(Array.isArray(chosen) && chosen.includes(child.id))));
    }
  };
  walk(elements, false);
  return counted;
}

const rounded = (value: number) => Math.round(value * 1e6) / 1e6;

export interface AttemptMarks {
  maxMarks: number;
  passMark: number;
  /** Only once marking is complete. */
  finalGrade?: number;
}

/**
 * An attempt's marks. Each counted question worth more than 0 marks adds its weight (`gradeContribution`)
 * to the maximum, passMark / maxMarks of its weight to the pass mark (unless the assessment sets its own)
 * and, once marking is complete, marks / maxMarks of its weight (the share kept between 0 and 1) to the
 * final grade: 0 without marks, the maximum with full marks.
 */
export function attemptMarks(attempt: WireRecord, assessmentPassMark?: unknown): AttemptMarks {
  const answers = answersById(attempt.answers);
  let maxMarks = 0;
  let passMark = 0;
  let finalGrade = 0;
  for (const question of countedQuestions(list(attempt.content) ?? [], answers)) {
    const worth = number(question.maxMarks, 1);
    if (worth <= 0) continue;
    const weight = number(question.gradeContribution, 1);
    maxMarks += weight;
    passMark += (number(question.passMark, 1) / worth) * weight;
    const marks = answers.get(String(question.id))?.marks;
    if (typeof marks === 'number') finalGrade += Math.min(1, Math.max(0, marks / worth)) * weight;
  }
  const ownPassMark = typeof assessmentPassMark === 'number' && assessmentPassMark >= 0 ? assessmentPassMark : passMark;
  return {
    maxMarks: rounded(maxMarks),
    passMark: rounded(ownPassMark),
    ...(attempt.isMarkingComplete === true ? { finalGrade: rounded(finalGrade) } : {}),
  };
}

/** The attempt with its marks recomputed; a grade that is no longer final goes. */
export function withMarks(attempt: WireRecord, assessmentPassMark?: unknown): WireRecord {
  const { finalGrade: _old, ...rest } = attempt;
  return { ...rest, ...attemptMarks(attempt, assessmentPassMark) } as WireRecord;
}

const without = (record: Answer, members: readonly string[]) => Object.fromEntries(Object.entries(record).filter(([key]) => !members.includes(key)));

/** A learner's answer as the service takes it: no grading of their own making, nothing claimed as carried over. */
export function learnerAnswer(answer: Answer): Answer {
  return without(answer, [...ANSWER_GRADING_MEMBERS, 'isAutofilled', 'uploadDocs']);
}

/**
 * A learner's answers merged with the stored ones: each keeps the stored grading, and an answer carried
 * over from a passed attempt (with its marks) stays as it was, written or left out.
 */
export function mergeLearnerAnswers(stored: unknown, written: unknown): Answer[] {
  const storedById = answersById(Array.isArray(stored) ? stored.filter((answer) => typeof answer === 'object' && answer !== null) : []);
  const seen = new Set<string>();
  const merged = (Array.isArray(written) ? (written as Answer[]) : []).map((answer) => {
    const id = String(answer?.contentId);
    seen.add(id);
    const before = storedById.get(id);
    if (before?.isAutofilled === true) return before;
    const grading = Object.fromEntries(ANSWER_GRADING_MEMBERS.filter((key) => before && key in before).map((key) => [key, before![key]]));
    return { ...learnerAnswer(answer), ...grading };
  });
  const carried = [...storedById.values()].filter((answer) => answer.isAutofilled === true && !seen.has(String(answer.contentId)));
  return [...merged, ...carried];
}

/** Every upload id an attempt record names. */
export function uploadIdsIn(record: Record<string, unknown>): Set<string> {
  const ids = new Set<string>();
  const add = (value: unknown) => {
    if (Array.isArray(value)) for (const id of value) if (typeof id === 'string') ids.add(id);
  };
  add(record.uploadIds);
  add(record.attachments);
  for (const member of ['completedOfflineDocuments', 'offlineFeedbackDocuments']) {
    const documents = record[member];
    if (Array.isArray(documents)) add(documents.map((document) => (document as { uploadId?: unknown })?.uploadId));
  }
  const answers = record.answers;
  if (Array.isArray(answers)) {
    for (const answer of answers as Answer[]) {
      add(answer?.uploadIds);
      add(answer?.feedbackDocumentIds);
    }
  }
  return ids;
}
