// How the bell's requests read their answers: JSON (an unreadable body counts as none), a refusal by
// status or by a non-empty `error`, the payload under `result` or the body itself.
export class NotificationRequestError extends Error {
  override readonly name = 'NotificationRequestError';
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

export function readAnswer(status: number, bodyText: string): unknown {
  let body: unknown;
  try {
    body = bodyText === '' ? undefined : JSON.parse(bodyText);
  } catch {
    body = undefined;
  }
  const record = body !== null && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : undefined;
  const error = typeof record?.error === 'string' ? record.error : '';
  if (status < 200 || status > 299) throw new NotificationRequestError(error || `Request failed (${status})`, status);
  if (error) throw new NotificationRequestError(error, status);
  if (record && 'result' in record) return record.result;
  return body;
}
