// How answers of the speech and translation services are read. A refusal the shell's transport raises
// (an `HttpError` with a status from 200 to 599) counts as an answer with that status and body; a
// failure without one means no answer came.
import { isHttpError } from '@lumenleaf/fetch-wrapper';
import { apiUrl, authSelectors } from '@lumenleaf/state';
import { nativeFetch } from '@lumenleaf/fetch-wrapper';
import { useReaderStore } from '../store/hooks';

export type ServiceTrouble = 'absent' | 'limit' | 'busy' | 'offline' | 'rejected' | 'failed';

/** A request to a language service that failed, with the reason read from its answer. */
export class ServiceError extends Error {
  override readonly name = 'ServiceError';
  constructor(readonly trouble: ServiceTrouble) {
    super(`unavailable:${trouble}`);
  }
}

export const troubleOf = (error: unknown): ServiceTrouble => (error instanceof ServiceError ? error.trouble : 'failed');

/** Trouble worth asking again for: it passes by itself. */
export const isTemporary = (error: unknown): boolean => {
  const trouble = troubleOf(error);
  return trouble === 'busy' || trouble === 'offline';
};

/** The reason of an answer that is not a success, by its status and body. */
export function troubleOfStatus(status: number, body: string): ServiceTrouble {
  if (status === 0) return 'offline';
  if (status === 404 || status === 503) return 'absent';
  if (status === 429) {
    try {
      return (JSON.parse(body) as { error?: unknown } | null)?.error === 'daily-limit' ? 'limit' : 'busy';
    } catch {
      return 'busy';
    }
  }
  if (status === 400) return 'rejected';
  return 'failed';
}

function readBody(status: number, body: string): unknown {
  if (status < 200 || status > 299) throw new ServiceError(troubleOfStatus(status, body));
  try {
    return JSON.parse(body);
  } catch {
    throw new ServiceError('failed');
  }
}

/** The JSON of a successful answer; anything else throws a `ServiceError`. */
export async function readServiceAnswer(request: () => Promise<Response>): Promise<unknown> {
  let response: Response;
  try {
    response = await request();
  } catch (error) {
    if (isHttpError(error) && error.status >= 200 && error.status <= 599) return readBody(error.status, error.body);
    throw new ServiceError('offline');
  }
  let body: string;
  try {
    body = await response.text();
  } catch {
    throw new ServiceError('offline');
  }
  return readBody(response.status, body);
}

export interface ServiceCall {
  method?: 'GET' | 'POST';
  body?: unknown;
  signal?: AbortSignal;
}

/** One request to the API's language services through the transport, with the bearer token when signed in. */
export function callService(path: string, token: string | null | undefined, call: ServiceCall = {}): Promise<unknown> {
  const headers: Record<string, string> = { Accept: 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  if (call.body !== undefined) headers['Content-Type'] = 'application/json';
  return readServiceAnswer(() =>
    nativeFetch(apiUrl(path), {
      method: call.method ?? 'GET',
      headers,
      body: call.body === undefined ? undefined : JSON.stringify(call.body),
      signal: call.signal,
    }),
  );
}

/** The access token of the moment, read when a request goes rather than when a component renders. */
export function useAccessToken(): () => string | null | undefined {
  const store = useReaderStore();
  return () => authSelectors.getAccessToken(store.getState());
}
