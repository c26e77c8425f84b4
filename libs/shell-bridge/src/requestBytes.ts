// A request body as the bytes the shell's HTTP commands carry beside their arguments, with the
// content type the page's fetch would give it. Bytes and blobs pass as they are, so a large body is
// not copied on its way to the bridge; form data is written out as multipart around its files.
import { multipartBody } from './multipart';
import type { CallBytes } from './types';

export interface RequestBytes {
  bytes: CallBytes;
  /** The type the body implies; null where it implies none. */
  contentType: string | null;
}

const encoder = new TextEncoder();

/** The body's bytes; null without a body, undefined for a body of no kind a request carries. */
export async function requestBytes(body: BodyInit | null | undefined): Promise<RequestBytes | null | undefined> {
  if (body === undefined || body === null) return null;
  if (typeof body === 'string') return { bytes: encoder.encode(body), contentType: 'text/plain;charset=UTF-8' };
  if (body instanceof ArrayBuffer || ArrayBuffer.isView(body)) return { bytes: body, contentType: null };
  if (typeof Blob !== 'undefined' && body instanceof Blob) return { bytes: body, contentType: body.type || null };
  if (typeof FormData !== 'undefined' && body instanceof FormData) {
    const written = multipartBody(body);
    return { bytes: written.body, contentType: written.contentType };
  }
  if (typeof URLSearchParams !== 'undefined' && body instanceof URLSearchParams) {
    return { bytes: encoder.encode(body.toString()), contentType: 'application/x-www-form-urlencoded;charset=UTF-8' };
  }
  if (typeof ReadableStream !== 'undefined' && body instanceof ReadableStream) {
    // A stream is read to its end: the shell sends a body of known length.
    return { bytes: await new Response(body).arrayBuffer(), contentType: null };
  }
  return undefined;
}
