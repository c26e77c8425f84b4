// The shell's HTTP bridge: requests sent from the native side, with its cookie store and without the
// page's cross-origin rules. A request goes in steps, so the body can stream and the caller can stop
// it at any point:
//   plugin:http|fetch {clientConfig}  → rid
//   plugin:http|fetch_send {rid}      → {status, statusText, url, headers, rid}
//   plugin:http|fetch_read_body {rid} → the next piece of the body as bytes, null at its end
//   plugin:http|fetch_cancel {rid}, plugin:http|fetch_cancel_body {rid}
// It resolves with a response for any status, honours the abort signal and rejects with the shell's
// plain text when no answer arrives.
import { invoke } from '@lumenleaf/shell-bridge';
import { abortError, untilAborted } from './abort';
import { bytesToBase64 } from './base64';
import { headerStoreOf, headersToPairs, NULL_BODY_STATUSES, type HeaderPairs } from './headers';

interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: HeaderPairs;
  rid: number;
}

/** The body as bytes and the content type it implies, the way the page's own fetch would send it. */
async function encodedBody(method: string, options: RequestInit): Promise<{ bytes: Uint8Array | null; type: string | null }> {
  if (options.body === undefined || options.body === null) return { bytes: null, type: null };
  const request = new Request('http://body.invalid/', { method, body: options.body, duplex: 'half' } as RequestInit);
  return { bytes: new Uint8Array(await request.arrayBuffer()), type: request.headers.get('Content-Type') };
}

function bodyStream(rid: number): ReadableStream<Uint8Array> {
  return new ReadableStream<Uint8Array>({
    async pull(controller) {
      const piece = await invoke<ArrayBuffer | null>('plugin:http|fetch_read_body', { rid });
      if (piece === null) controller.close();
      else controller.enqueue(new Uint8Array(piece));
    },
    async cancel() {
      await invoke('plugin:http|fetch_cancel_body', { rid }).catch(() => undefined);
    },
  });
}

export async function httpBridgeFetch(url: string, options: RequestInit = {}): Promise<Response> {
  const { signal } = options;
  if (signal?.aborted) throw abortError(signal);
  const method = (options.method ?? 'GET').toUpperCase();
  const { bytes, type } = await encodedBody(method, options);
  const headers = headersToPairs(options.headers);
  if (type && !headers.some(([name]) => name.toLowerCase() === 'content-type')) headers.push(['Content-Type', type]);

  const rid = await invoke<number>('plugin:http|fetch', {
    clientConfig: { url, method, headers, data_b64: bytes === null ? null : bytesToBase64(bytes) },
  });
  const cancel = () => void invoke('plugin:http|fetch_cancel', { rid }).catch(() => undefined);
  signal?.addEventListener('abort', cancel, { once: true });
  try {
    const head = await untilAborted(invoke<ResponseHead>('plugin:http|fetch_send', { rid }), signal);
    const body = method === 'HEAD' || NULL_BODY_STATUSES.has(head.status) ? null : bodyStream(rid);
    if (!body) cancel();
    return new Response(body, { status: head.status, statusText: head.statusText, headers: headerStoreOf(head.headers) });
  } finally {
    signal?.removeEventListener('abort', cancel);
  }
}
