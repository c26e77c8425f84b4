// Standard base64 (RFC 4648, padded) for the proxy road's bodies. The intermediate character string is
// built 32 KiB at a time: passing a whole multi-megabyte body to String.fromCharCode at once would
// exceed the engine's limit on call arguments.
const SLICE = 0x8000;

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let at = 0; at < bytes.length; at += SLICE) {
    binary += String.fromCharCode(...bytes.subarray(at, at + SLICE));
  }
  return btoa(binary);
}

export function base64ToBytes(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** A request body as base64 for `app_fetch`: null without a body; texts as their UTF-8 bytes. */
export async function bodyToBase64(body: BodyInit | null | undefined): Promise<string | null> {
  if (body === undefined || body === null) return null;
  if (typeof body === 'string') return bytesToBase64(new TextEncoder().encode(body));
  if (body instanceof ArrayBuffer) return bytesToBase64(new Uint8Array(body));
  if (ArrayBuffer.isView(body)) return bytesToBase64(new Uint8Array(body.buffer, body.byteOffset, body.byteLength));
  if (typeof Blob !== 'undefined' && body instanceof Blob) return bytesToBase64(new Uint8Array(await body.arrayBuffer()));
  throw new Error('Unsupported body type for proxy-fetch path');
}
