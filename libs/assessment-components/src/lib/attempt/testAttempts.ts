// Attempts and content for the attempt views' tests, read through the records' own schemas.
import { anyFormElementInstanceSchema, attemptSchema, type AnyFormElementInstance, type Attempt } from '../model';

export const attempt = (members: Partial<Attempt> = {}): Attempt =>
  attemptSchema.parse({ id: 'a1', assessmentId: 'x1', content: [], answers: [], created: 1, ...members });

export const element = (id: string, type: string, members: Record<string, unknown> = {}): AnyFormElementInstance =>
  anyFormElementInstanceSchema.parse({ id, type, ...members });
