// The one error the transport throws for an answer outside 200-299, with the server's own words when
// its body carries them.
import { isSet } from './isSet';

const PLAIN_MESSAGE_LIMIT = 300;

/**
 * The message of an error body: the first set one of `error.message`, `error`, `message`,
 * `result.error` of a JSON body (a text, else nothing); a short plain-text body as it stands.
 */
export function extractApiErrorMessage(body: string): string | null {
  if (!body) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return body.length <= PLAIN_MESSAGE_LIMIT ? body : null;
  }
  const record = parsed !== null && typeof parsed === 'object' ? (parsed as Record<string, unknown>) : {};
  const error = record.error as Record<string, unknown> | undefined;
  const result = record.result as Record<string, unknown> | undefined;
  const candidates = [
    error !== null && typeof error === 'object' ? error.message : undefined,
    record.error,
    record.message,
    result !== null && typeof result === 'object' ? result.error : undefined,
  ];
  const first = candidates.find(isSet);
  return typeof first === 'string' && first !== '' ? first : null;
}

export class HttpError extends Error {
  override readonly name = 'HttpError';

  constructor(
    readonly status: number,
    readonly body: string,
  ) {
    super(extractApiErrorMessage(body) ?? `Request failed with status ${status}`);
  }
}

export function isHttpError(error: unknown): error is HttpError {
  return error instanceof HttpError;
}
