// The answers a new attempt starts with: those of the best marked attempt that reached their question's
// pass mark, locked, then the template of each rich-text question that has none carried over.
import { answerHasContent, practicalElements, type Answer, type AnyFormElementInstance, type Attempt } from '../model';

type Content = readonly AnyFormElementInstance[];

const passMarkOf = (element: AnyFormElementInstance) => ('passMark' in element ? element.passMark : undefined) ?? 1;

export function autofillAnswers(content: Content, bestAttempt: Pick<Attempt, 'answers'> | undefined, now = Date.now()): Answer[] {
  if (!bestAttempt) return [];
  const questions = new Map(practicalElements(content).map((element) => [element.id, element]));
  return bestAttempt.answers.flatMap((answer): Answer[] => {
    if (!answer.contentId || !('marks' in answer) || answer.marks === undefined) return [];
    const question = questions.get(answer.contentId);
    if (!question || !answerHasContent(answer)) return [];
    if (Number(answer.marks ?? 0) < passMarkOf(question)) return [];
    return [
      {
        id: `autofilled_${answer.contentId}_${now}`,
        contentId: answer.contentId,
        type: answer.type,
        answer: answer.answer,
        notes: answer.notes,
        marks: answer.marks,
        uploadIds: answer.uploadIds,
        answers: answer.answers,
        isAutofilled: true,
      },
    ];
  });
}

export function richTextDefaults(content: Content, now = Date.now()): Answer[] {
  return practicalElements(content)
    .filter((element) => element.type === 'RichTextField' && typeof element.extraAttributes?.defaultValue === 'string' && element.extraAttributes.defaultValue !== '')
    .map((element) => ({
      id: `default_${element.id}_${now}`,
      contentId: element.id,
      type: element.type,
      answer: element.extraAttributes?.defaultValue,
      notes: '',
      uploadDocs: null,
      uploadIds: null,
      isAutofilled: false,
    }));
}

export function buildInitialAnswers(content: Content, bestAttempt: Pick<Attempt, 'answers'> | undefined, now = Date.now()): Answer[] {
  const carried = autofillAnswers(content, bestAttempt, now);
  const carriedIds = new Set(carried.map((answer) => answer.contentId));
  return [...carried, ...richTextDefaults(content, now).filter((answer) => !carriedIds.has(answer.contentId))];
}
