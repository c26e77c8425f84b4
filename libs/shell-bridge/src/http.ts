// The page client of the shell's HTTP bridge: `shellFetch` takes what the page's fetch takes and
// gives a standard Response for any status, its body streamed from the native side. The shell
// sends the request itself (no cross-origin rules, the system's trust store, no proxy), keeps one
// cookie store for all requests in the application-data folder, and follows up to five redirects
// (`redirect: 'manual'` follows none). Only http and https addresses are allowed.
//
// Commands, as the shell answers them:
//   plugin:http|fetch {clientConfig: {method, url, headers: [[name, value]], connectTimeout? (ms),
//                      maxRedirections?}} with the body as the call's bytes -> rid
//   plugin:http|fetch_send {rid}        -> {status, statusText, url, headers: [[name, value]], rid}
//   plugin:http|fetch_read_body {rid}   -> the next piece (ArrayBuffer), null at the end
//   plugin:http|fetch_cancel {rid}, plugin:http|fetch_cancel_body {rid} -> null
// Failures are plain texts: "url not allowed on the configured scope: <url>", "error sending
// request: <reason>" (no answer arrived), "Request canceled".
import { invoke } from './index';
import { requestBytes } from './requestBytes';
import type { CallBytes } from './types';

interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

// Statuses whose responses carry no body; a Response with one cannot be built.
const NULL_BODY = new Set([101, 103, 204, 205, 304]);

function abortError(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('The operation was aborted.', 'AbortError');
}

// Resolves with `step`, or rejects as soon as the signal fires (then `onAbort` runs).
function unlessAborted<T>(step: Promise<T>, signal: AbortSignal | null | undefined, onAbort: () => void): Promise<T> {
  if (!signal) return step;
  if (signal.aborted) {
    onAbort();
    return Promise.reject(abortError(signal));
  }
  return new Promise<T>((resolve, reject) => {
    const abort = () => {
      onAbort();
      reject(abortError(signal));
    };
    signal.addEventListener('abort', abort, { once: true });
    step.then(resolve, reject).finally(() => signal.removeEventListener('abort', abort));
  });
}

export async function shellFetch(input: string | URL | Request, init?: RequestInit): Promise<Response> {
  const method = (init?.method ?? (input instanceof Request ? input.method : 'GET')).toUpperCase();
  const sendsBody = method !== 'GET' && method !== 'HEAD';
  // The body the caller gave goes to the shell as it is; only a request object's own body is read.
  const given = sendsBody && init?.body !== undefined && init.body !== null ? await requestBytes(init.body) : null;
  const request = new Request(input, given ? { ...init, body: undefined } : init);
  const signal = init?.signal ?? request.signal;
  if (signal?.aborted) throw abortError(signal);
  const headers = new Headers(request.headers);
  let body: CallBytes | undefined;
  if (given) {
    body = given.bytes;
    if (given.contentType && !headers.has('Content-Type')) headers.set('Content-Type', given.contentType);
  } else if (sendsBody) {
    body = await request.arrayBuffer();
  }
  const clientConfig = {
    method: request.method,
    url: request.url,
    headers: [...headers],
    maxRedirections: request.redirect === 'manual' ? 0 : 5,
  };
  const rid = await unlessAborted(invoke<number>('plugin:http|fetch', { clientConfig }, body), signal, () => {});
  const cancel = () => void invoke('plugin:http|fetch_cancel', { rid }).catch(() => {});
  const head = await unlessAborted(invoke<ResponseHead>('plugin:http|fetch_send', { rid }), signal, cancel);

  const stopBody = () => void invoke('plugin:http|fetch_cancel_body', { rid: head.rid }).catch(() => {});
  let stream: ReadableStream<Uint8Array> | null = null;
  if (NULL_BODY.has(head.status) || request.method === 'HEAD') {
    stopBody();
  } else {
    stream = new ReadableStream<Uint8Array>({
      async pull(controller) {
        try {
          const piece = await unlessAborted(
            invoke<ArrayBuffer | null>('plugin:http|fetch_read_body', { rid: head.rid }),
            signal,
            stopBody,
          );
          if (piece === null) controller.close();
          else controller.enqueue(new Uint8Array(piece));
        } catch (failure) {
          controller.error(failure);
        }
      },
      cancel: stopBody,
    });
  }
  const response = new Response(stream, { status: head.status, statusText: head.statusText, headers: head.headers });
  Object.defineProperty(response, 'url', { value: head.url });
  return response;
}
