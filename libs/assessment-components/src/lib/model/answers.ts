// Answers as the attempt form and the grader share them: a new answer for an element, the members that
// belong to grading, and whether an answer holds anything.
import type { Answer } from './attemptSchemas';
import type { ElementNode } from './tree';

export function makeAnswer<Extra extends object>(element: ElementNode, existing: Pick<Answer, 'id'> | undefined, extra: Extra) {
  return { id: existing?.id ?? `temp:${element.id}`, contentId: element.id, type: element.type, ...extra };
}

/** The members of an answer that belong to grading, through which grading changes are merged. */
export const GRADING_ANSWER_FIELDS = [
  'marks',
  'criterionResults',
  'notes',
  'annotations',
  'plagiarismReport',
  'uploadIds',
  'feedbackDocumentIds',
  'uploadDocs',
] as const satisfies readonly (keyof Answer)[];

const EMBEDDED_MEDIA = /<(?:img|video|audio|iframe|frame|embed|object)\b/i;

function textHasContent(text: string): boolean {
  if (EMBEDDED_MEDIA.test(text)) return true;
  const withoutTags = text.replace(/<[^>]*>/g, '').replace(/&nbsp;|&#160;|&#xa0;/gi, ' ');
  return withoutTags.trim() !== '';
}

function valueHasContent(value: unknown): boolean {
  if (typeof value === 'string') return textHasContent(value);
  if (typeof value === 'number') return true;
  if (typeof value === 'boolean') return value;
  if (Array.isArray(value)) return value.some(valueHasContent);
  if (value !== null && typeof value === 'object') return Object.values(value).some(valueHasContent);
  return false;
}

export function answerHasContent(answer: Pick<Answer, 'answer' | 'uploadIds' | 'answers'> | null | undefined): boolean {
  if (!answer) return false;
  if (valueHasContent(answer.answer)) return true;
  if (Array.isArray(answer.uploadIds) && answer.uploadIds.length > 0) return true;
  return (answer.answers ?? []).some(answerHasContent);
}

/** False for no value: absent, null, the empty text and an empty list. */
export function hasAnswerValue(value: unknown): boolean {
  if (value === undefined || value === null || value === '') return false;
  return !(Array.isArray(value) && value.length === 0);
}
