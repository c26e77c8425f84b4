// How a grading change lands on a stored answer: only the grading members move, each kept when the change
// leaves it out; a question without a stored answer gets a new one.
import { GRADING_ANSWER_FIELDS, type Answer } from '../model';

type GradingField = (typeof GRADING_ANSWER_FIELDS)[number];

export type GradingChange = { contentId: string; answer?: unknown; resolve?: (stored: Answer | undefined) => Partial<Answer> } & Partial<Pick<Answer, GradingField>>;

export function mergeGradingAnswer(stored: Answer | undefined, change: GradingChange): Answer {
  const { resolve, ...own } = change;
  const full: Partial<Answer> & { contentId: string } = { ...own, ...(resolve ? resolve(stored) : {}) };
  const merged: Answer = { ...(stored ?? { isAutofilled: false }), contentId: full.contentId };
  const target = merged as unknown as Record<GradingField, unknown>;
  for (const field of GRADING_ANSWER_FIELDS) {
    target[field] = full[field] !== undefined ? full[field] : stored?.[field] !== undefined ? stored[field] : null;
  }
  if (!stored) {
    merged.answer = full.answer ?? null;
    merged.uploadIds = full.uploadIds ?? [];
  }
  return merged;
}
