import type { Request } from 'express';

declare module 'express-serve-static-core' {
  interface Request {
    /** The request body exactly as received; the control layer reads every body before the services run. */
    rawBody?: Buffer;
  }
}

/** The body as JSON, or undefined when there is none; a body that is not JSON throws a 400-worthy error. */
export function jsonBody<T = unknown>(req: Request): T | undefined {
  const raw = req.rawBody;
  if (!raw || raw.length === 0) return undefined;
  try {
    return JSON.parse(raw.toString('utf8')) as T;
  } catch {
    throw Object.assign(new Error('The request body is not valid JSON'), { status: 400 });
  }
}
