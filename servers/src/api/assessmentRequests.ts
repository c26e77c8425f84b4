// What the assessment routes share: the caller's view of assessments and attempts, and bodies read so that
// a body that is no JSON is refused in the service's own form.
import type { Request, Response } from 'express';
import { jsonBody } from '../http/body';
import { Viewer } from './access';
import { AssessmentAccess } from './assessmentAccess';
import type { ApiContext } from './context';
import { sendRefusal } from './envelope';

export const accessOf = (context: ApiContext, req: Request) => new AssessmentAccess(new Viewer(context, req.claims!));

/** The JSON body, or undefined once a refusal is sent. */
export function readBody(req: Request, res: Response): { value: unknown } | undefined {
  try {
    return { value: jsonBody(req) };
  } catch (error) {
    sendRefusal(res, 400, error instanceof Error ? error.message : 'The body is not valid JSON');
    return undefined;
  }
}

export function queryText(req: Request, name: string): string | undefined {
  const value = req.query[name];
  return typeof value === 'string' && value !== '' ? value : undefined;
}
