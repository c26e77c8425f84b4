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

/** The largest file an upload takes. */
export const MAX_UPLOAD_BYTES = 200 * 1024 * 1024;

/** The body as a multipart form; a body that is none, or too large, throws a 400- or 413-worthy error. */
export async function formBody(req: Request): Promise<FormData> {
  const raw = req.rawBody ?? Buffer.alloc(0);
  if (raw.length > MAX_UPLOAD_BYTES) throw Object.assign(new Error('The file is too large'), { status: 413 });
  try {
    return await new globalThis.Request('http://upload.local/', { method: 'POST', headers: { 'content-type': req.headers['content-type'] ?? '' }, body: new Uint8Array(raw) }).formData();
  } catch {
    throw Object.assign(new Error('The body must be a form with the field "file"'), { status: 400 });
  }
}
