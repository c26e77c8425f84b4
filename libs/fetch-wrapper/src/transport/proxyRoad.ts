// The proxy road: a whole request handed to the shell's `app_fetch`, which sends it through the
// platform HTTP client with the machine's proxy settings and the signed-in user's credentials.
import { invoke, requestBytes } from '@lumenleaf/shell-bridge';
import { lmfLogger } from '@lumenleaf/common/logger';
import { untilAborted } from './abort';
import { base64ToBytes } from './base64';
import { headersToPairs, type HeaderPairs } from './headers';

/** `app_fetch`'s argument `request`; the body travels beside it as the call's bytes. */
export interface HttpRequest {
  url: string;
  method: string;
  headers: HeaderPairs;
  body_b64: string | null;
}

/** `app_fetch`'s answer. */
export interface HttpResponse {
  status: number;
  headers: HeaderPairs;
  body_b64: string;
}

// Asked once per page load; a change of the machine's proxy settings takes effect at the next start.
let proxyDecision: boolean | undefined;

export async function shouldUseProxyFetch(): Promise<boolean> {
  if (proxyDecision !== undefined) return proxyDecision;
  let answer = false;
  try {
    answer = (await invoke<boolean>('should_use_proxy_fetch')) === true;
  } catch {
    answer = false;
  }
  if (proxyDecision === undefined && answer) {
    lmfLogger.log('[fetch-wrapper] System proxy detected — routing requests via WinHTTP');
  }
  proxyDecision = answer;
  return answer;
}

/** A header store of received pairs, in order; a pair the store refuses is dropped, the rest stand. */
function headerStoreOf(pairs: HeaderPairs): Headers {
  const headers = new Headers();
  for (const [name, value] of pairs) {
    try {
      headers.append(name, value);
    } catch {
      // Not a name or value the page's header store takes.
    }
  }
  return headers;
}

// Statuses whose answers cannot carry a body in a page's response object.
const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function responseOf(answer: HttpResponse): Response {
  const body = NULL_BODY_STATUSES.has(answer.status) ? null : base64ToBytes(answer.body_b64 ?? '');
  return new Response(body, { status: answer.status, statusText: '', headers: headerStoreOf(answer.headers) });
}

/**
 * The request's body goes beside the record as the call's bytes, never as base64 inside it: form data
 * (written out around its files), URL-encoded parameters, streams, blobs, buffers and texts alike.
 */
export async function proxyFetch(url: string, options: RequestInit = {}): Promise<Response> {
  const body = await requestBytes(options.body);
  if (body === undefined) throw new Error('Unsupported body type for proxy-fetch path');
  let headers = headersToPairs(options.headers);
  if (body?.contentType && !headers.some(([name]) => name.toLowerCase() === 'content-type')) {
    headers = [...headers, ['Content-Type', body.contentType]];
  }
  const request: HttpRequest = {
    url,
    method: (options.method ?? 'GET').toUpperCase(),
    headers,
    body_b64: null,
  };
  const sent = invoke<HttpResponse>('app_fetch', { request }, body?.bytes).catch((failure: unknown) => {
    // The command rejects with its text; the page passes that text on as it stands.
    throw typeof failure === 'string' ? failure : failure instanceof Error ? failure.message : String(failure);
  });
  return responseOf(await untilAborted(sent, options.signal));
}
