// Every answer of the REST API is the envelope {result, error}: `result` the payload, `error` a text
// when the server refuses or fails. Some real refusals come with status 200 and `error`; use
// `refuseWith200` where the real server does that.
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
