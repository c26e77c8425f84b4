// Elements and answers for the element views' tests, read through the records' own schemas.
import { anyFormElementInstanceSchema, answerSchema, uploadDocSchema, type Answer, type AnyFormElementInstance } from '../model';

export const element = (members: Record<string, unknown>): AnyFormElementInstance => anyFormElementInstanceSchema.parse({ id: 'q1', type: 'TextField', ...members });
export const answer = (members: Partial<Answer> = {}): Answer => answerSchema.parse({ contentId: 'q1', ...members });
export const uploadDoc = (id: string, members: Record<string, unknown> = {}) => uploadDocSchema.parse({ id, ...members });
