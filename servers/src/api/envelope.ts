// Every answer of the REST API is the envelope {result, error}: `result` the payload, `error` a text
// when the server refuses or fails. Some real refusals come with status 200 and `error`; use
// `refuseWith200` where the real server does that. The assessment service refuses with a code in
// `error` and the words for people in `error_description` (`sendRefusal`).
import type { Response } from 'express';

export function sendResult(res: Response, result: unknown, status = 200): void {
  res.status(status).json({ result });
}

export function sendError(res: Response, status: number, error: string): void {
  res.status(status).json({ result: null, error });
}

export function refuseWith200(res: Response, error: string): void {
  res.status(200).json({ result: null, error });
}

const REFUSAL_CODES: Record<number, string> = { 400: 'invalid_request', 403: 'forbidden', 404: 'not_found', 409: 'conflict', 413: 'too_large' };

export function sendRefusal(res: Response, status: number, description: string): void {
  res.status(status).json({ result: null, error: REFUSAL_CODES[status] ?? 'error', error_description: description });
}
