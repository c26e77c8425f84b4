// How the store's requests are built: the API's origin, the bearer token of the moment, JSON bodies and
// query parameters in the order given.
import { buildSetting } from '@lumenleaf/common';
import { nativeFetch, type FetchOptions } from './transport';

/** The API server's origin, a build setting; empty means the page's own origin. */
export const ABSOLUTE_PATH: string = buildSetting('API_ORIGIN') ?? '';

/** A note or drawing body up to this many UTF-8 bytes goes with keep-alive, so it outlives a closing page. */
export const KEEPALIVE_LIMIT_BYTES = 60_000;

export type QueryValue = string | number | boolean | null | undefined;

export interface ApiRequest {
  method?: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  /** The access token; "Bearer " and it go into the Authorization header. */
  token: string | null | undefined;
  /** The Accept header; JSON unless told otherwise. */
  accept?: string;
  /** Sent as JSON; a FormData goes as it is and sets its own content type. */
  body?: unknown;
  /** In this order; a null or undefined value is sent as an empty parameter. */
  query?: ReadonlyArray<readonly [string, QueryValue]>;
  /** Send with keep-alive when the JSON body is at most KEEPALIVE_LIMIT_BYTES. */
  keepAliveWhenSmall?: boolean;
  signal?: AbortSignal;
}

export function apiUrl(path: string, query?: ApiRequest['query']): string {
  if (!query?.length) return `${ABSOLUTE_PATH}${path}`;
  const search = new URLSearchParams();
  for (const [name, value] of query) search.append(name, value == null ? '' : String(value));
  return `${ABSOLUTE_PATH}${path}?${search.toString()}`;
}

function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

export function apiRequest(path: string, request: ApiRequest): Promise<Response> {
  const headers: Record<string, string> = { Authorization: `Bearer ${request.token ?? ''}`, Accept: request.accept ?? 'application/json' };
  const init: FetchOptions = { method: request.method ?? 'GET', headers, signal: request.signal };
  if (request.body instanceof FormData) {
    init.body = request.body;
  } else if (request.body !== undefined) {
    const json = JSON.stringify(request.body);
    headers['Content-Type'] = 'application/json';
    init.body = json;
    if (request.keepAliveWhenSmall && utf8Length(json) <= KEEPALIVE_LIMIT_BYTES) init.keepalive = true;
  }
  return nativeFetch(apiUrl(path, request.query), init);
}
