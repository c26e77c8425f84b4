// The page's one request function for everything that goes to a server. It is called like the
// browser's fetch; inside the shell it picks the road: the book and media file cache, the cache-backed
// library load, or the request road with its offline handling.
import { isNativeShell } from '@lumenleaf/shell-bridge';
import { getAllNativeRequest } from '../offline/libraryLoad';
import { requestRoad } from '../online/requestRoad';
import { handleNativeFetch } from '../fileCache/handleNativeFetch';
import { finishBeforeClose } from './closeWork';
import { plainHeaders } from './headers';
import type { FetchOptions } from './options';
import { isLibraryLoad, shouldIntercept } from './routing';

const READS = new Set(['GET', 'HEAD', 'OPTIONS']);

// The page's own fetch, taken before anyone can patch it.
const standardFetch: typeof fetch | undefined = typeof fetch === 'function' ? fetch.bind(globalThis) : undefined;

function pageFetch(input: RequestInfo | URL, init?: FetchOptions): Promise<Response> {
  if (!standardFetch) return Promise.reject(new Error('This page has no fetch'));
  return standardFetch(input, init as RequestInit);
}

function urlOf(input: RequestInfo | URL): string {
  if (typeof input === 'string') return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

export async function nativeFetch(input: RequestInfo | URL, init: FetchOptions = {}): Promise<Response> {
  const useNative = init.useNative ?? isNativeShell();
  if (!useNative) return pageFetch(input, init);
  const url = urlOf(input);
  const method = init.method ?? 'GET';
  const options: FetchOptions = { ...init, headers: plainHeaders(init.headers) };
  if (shouldIntercept(url, method)) return handleNativeFetch(url, options);
  if (isLibraryLoad(url)) return getAllNativeRequest(url, options);
  // A read is of no use once the window is gone; a change would be lost, neither sent nor queued.
  if (READS.has(method.toUpperCase())) return requestRoad(url, options);
  return finishBeforeClose(requestRoad(url, options));
}

export const wrappedFetch = nativeFetch;

/** nativeFetch inside the shell, the page's standard fetch elsewhere. */
export function ensureWrappedFetch(): (input: RequestInfo | URL, init?: FetchOptions) => Promise<Response> {
  return isNativeShell() ? nativeFetch : pageFetch;
}

/** Makes a library that calls `target[property]` send through the transport too. */
export function patchFetch(target: Record<string, unknown>, property = 'fetch'): void {
  if (typeof target[property] !== 'function') return;
  target[property] = (input: RequestInfo | URL, init?: FetchOptions) => ensureWrappedFetch()(input, init);
}
