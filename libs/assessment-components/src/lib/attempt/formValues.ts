// The attempt form's values and the answers made from them: each question's value before any answer is
// applied, the answers carried over and locked, the answer written for a value, and the change a save or
// a submission builds on the attempt as the service holds it.
import {
  answerHasContent,
  hasAnswerValue,
  practicalElements,
  selectionGroups,
  type Answer,
  type AnyFormElementInstance,
  type Attempt,
  type FormValues,
} from '../model';

type Content = readonly AnyFormElementInstance[];

const attribute = (element: AnyFormElementInstance, name: string) => element.extraAttributes?.[name];

/** A question's value before the attempt's answers are applied; undefined is "no value". */
export function defaultValueFor(element: AnyFormElementInstance): unknown {
  switch (element.type) {
    case 'RichTextField': {
      const template = attribute(element, 'defaultValue');
      return typeof template === 'string' ? template : '';
    }
    case 'NumberField':
    case 'SliderField':
    case 'DateField':
    case 'DateRangeField':
    case 'FileUpload':
      return undefined;
    case 'CheckboxField':
      return false;
    case 'ChoiceField':
      return attribute(element, 'isMultiple') === true ? [] : '';
    case 'SequenceField':
    case 'ImageSequenceField': {
      const items = attribute(element, 'items');
      return Array.isArray(items) ? [...items] : [];
    }
    case 'MatchField':
      return {};
    case 'FillInTheBlankField':
      return [];
    default:
      return '';
  }
}

/** Every question's default and an empty choice for each selection group. */
export function formDefaults(content: Content): Record<string, unknown> {
  const values: Record<string, unknown> = {};
  for (const element of practicalElements(content)) values[element.id] = defaultValueFor(element);
  for (const group of selectionGroups(content)) values[group.id] = [];
  return values;
}

/** The questions whose carried-over answer holds something: they stay read-only the whole session. */
export function lockedAnswerIds(answers: readonly Answer[]): Set<string> {
  return new Set(answers.filter((answer) => answer.isAutofilled === true && answer.contentId && answerHasContent(answer)).map((answer) => answer.contentId));
}

/** The form's first values: the defaults, then every stored answer that has a value. */
export function hydratedValues(content: Content, answers: readonly Answer[]): Record<string, unknown> {
  const values = formDefaults(content);
  for (const answer of answers) {
    if (answer.contentId && answer.answer !== undefined) values[answer.contentId] = answer.answer;
  }
  return values;
}

/** The answer written for a question's value, on top of its stored answer. */
export function answerFor(element: { id: string; type: string }, value: unknown, stored: Answer | undefined, locked: boolean, now = Date.now()): Answer {
  const answer: Answer = {
    ...stored,
    id: stored?.id ?? `answer_${element.id}_${now}`,
    contentId: element.id,
    type: element.type,
    answer: value === undefined ? null : value,
    isAutofilled: locked,
  };
  if (element.type === 'FileUpload') {
    // A file question's value is its list of upload ids, either bare or under `uploadIds`.
    if (value && typeof value === 'object' && !Array.isArray(value) && 'uploadIds' in value) {
      const ids = (value as { uploadIds: unknown }).uploadIds;
      answer.answer = ids;
      answer.uploadIds = Array.isArray(ids) ? (ids as string[]) : null;
    } else {
      answer.uploadIds = Array.isArray(value) ? (value as string[]) : null;
    }
  }
  return answer;
}

/** One answer per question from the current values, and one per selection group from its choice. */
export function answersFromValues(content: Content, values: FormValues, storedAnswers: readonly Answer[], locked: ReadonlySet<string>, now = Date.now()): Answer[] {
  const storedOf = new Map(storedAnswers.map((answer) => [answer.contentId, answer]));
  const questions = practicalElements(content).map((element) => answerFor(element, values[element.id], storedOf.get(element.id), locked.has(element.id), now));
  const groups = selectionGroups(content).map((group) => {
    const chosen = values[group.id];
    return answerFor(group as AnyFormElementInstance, Array.isArray(chosen) ? chosen : [], storedOf.get(group.id), false, now);
  });
  return [...questions, ...groups];
}

/**
 * The saved answers merged onto the fresh copy's: the learner's members replace the stored ones, every
 * other member (marks, notes, highlights a trainer set meanwhile) stays; new answers are appended.
 */
export function mergeFormAnswers(freshAnswers: readonly Answer[], formAnswers: readonly Answer[]): Answer[] {
  const byContentId = new Map(formAnswers.map((answer) => [answer.contentId, answer]));
  const merged = freshAnswers.map((stored) => {
    const change = byContentId.get(stored.contentId);
    if (!change) return stored;
    byContentId.delete(stored.contentId);
    return {
      ...stored,
      answer: change.answer,
      uploadIds: change.uploadIds !== undefined ? change.uploadIds : stored.uploadIds,
      isAutofilled: change.isAutofilled ?? stored.isAutofilled,
    };
  });
  return [...merged, ...byContentId.values()];
}

/** An autosave's change to the fresh copy, or null when the attempt was submitted meanwhile. */
export function saveChange(fresh: Pick<Attempt, 'answers' | 'submitted'>, formAnswers: readonly Answer[]) {
  // Writing `submitted: false` over a submitted attempt would take it back from its trainer.
  if (fresh.submitted) return null;
  return { answers: mergeFormAnswers(fresh.answers, formAnswers), submitted: false };
}

/** Whether a submission with offline documents stores no online answers at all. */
export function submitsOfflineOnly(attempt: Pick<Attempt, 'completedOfflineDocuments'>, values: FormValues, content: Content): boolean {
  const offline = (attempt.completedOfflineDocuments ?? []).length > 0;
  return offline && practicalElements(content).every((element) => !hasAnswerValue(values[element.id]));
}

/** A submission's change to the fresh copy. */
export function submissionChange(fresh: Pick<Attempt, 'answers' | 'completedOfflineDocuments'>, formAnswers: readonly Answer[], offlineOnly: boolean, submittedAt: number) {
  return { answers: offlineOnly ? [] : mergeFormAnswers(fresh.answers, formAnswers), submitted: true, submittedAt };
}
