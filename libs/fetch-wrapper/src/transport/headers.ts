// Request headers in the forms callers give them (a header store, a list of pairs, a plain object),
// and what the transport reads from them: the Authorization value and the user its bearer token names.
import { isSet } from './isSet';

export type HeaderPairs = [string, string][];

/** Header store → a plain object (lower-case names, as the store yields them); other forms unchanged. */
export function plainHeaders(headers: HeadersInit | undefined): HeadersInit | undefined {
  if (typeof Headers !== 'undefined' && headers instanceof Headers) return Object.fromEntries(headers.entries());
  return headers;
}

/** Any header form → [name, value] pairs, in its order. */
export function headersToPairs(headers: HeadersInit | undefined): HeaderPairs {
  if (!headers) return [];
  if (typeof Headers !== 'undefined' && headers instanceof Headers) return [...headers.entries()];
  if (Array.isArray(headers)) return headers.map((pair) => [String(pair[0]), String(pair[1])]);
  return Object.entries(headers).map(([name, value]) => [name, String(value)]);
}

/** The value of the header named "authorization" in any casing; null when absent or not a text. */
export function authorizationOf(headers: HeadersInit | Record<string, unknown> | undefined): string | null {
  if (!headers) return null;
  if (typeof Headers !== 'undefined' && headers instanceof Headers) return headers.get('authorization');
  const entries: [string, unknown][] = Array.isArray(headers) ? (headers as [string, unknown][]) : Object.entries(headers);
  const found = entries.find(([name]) => name.toLowerCase() === 'authorization');
  return found && typeof found[1] === 'string' ? found[1] : null;
}

/** The same headers as a plain object without any Authorization header. */
export function withoutAuthorizationHeader(headers: HeadersInit | undefined): Record<string, string> {
  return Object.fromEntries(headersToPairs(headers).filter(([name]) => name.toLowerCase() !== 'authorization'));
}

/** The same headers as a plain object with every Authorization header replaced by one value. */
export function withAuthorization(headers: HeadersInit | undefined, authorization: string): Record<string, string> {
  return { ...withoutAuthorizationHeader(headers), Authorization: authorization };
}

function exactAuthorization(headers: HeadersInit | undefined): unknown {
  if (!headers) return undefined;
  if (typeof Headers !== 'undefined' && headers instanceof Headers) return headers.get('authorization') ?? undefined;
  const entries: [string, unknown][] = Array.isArray(headers) ? (headers as [string, unknown][]) : Object.entries(headers);
  const named = (wanted: string) => entries.find(([name]) => name === wanted)?.[1];
  return named('Authorization') ?? named('authorization');
}

function decodeBase64Url(piece: string): string {
  const standard = piece.replace(/-/g, '+').replace(/_/g, '/');
  const padded = standard + '='.repeat((4 - (standard.length % 4)) % 4);
  const binary = atob(padded);
  return new TextDecoder().decode(Uint8Array.from(binary, (char) => char.charCodeAt(0)));
}

const USER_CLAIMS = ['sub', 'userId', 'id', 'user_id'] as const;

/**
 * The user a request's bearer token names: the first set claim of `sub`, `userId`, `id`, `user_id`
 * when it is a text. The signature is not checked here: the id only picks the caller's own offline
 * tables and queue rows; the server checks the token on every request.
 */
export function extractUserIdFromAuthHeader(headers: HeadersInit | undefined): string | null {
  const value = exactAuthorization(headers);
  if (typeof value !== 'string' || !value.startsWith('Bearer ')) return null;
  try {
    const payload = JSON.parse(decodeBase64Url(value.slice(7).split('.')[1] ?? '')) as Record<string, unknown>;
    const claim = USER_CLAIMS.map((name) => payload[name]).find(isSet);
    return typeof claim === 'string' ? claim : null;
  } catch {
    return null;
  }
}
