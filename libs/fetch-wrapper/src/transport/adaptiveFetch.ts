// The one network choice under every road: the proxy road behind a system proxy, else the HTTP bridge.
import { shellFetch } from '@lumenleaf/shell-bridge';
import { proxyFetch, shouldUseProxyFetch } from './proxyRoad';

// Form data, URL-encoded parameters and streams cannot be turned into one base64 body, so uploads
// always take the HTTP bridge, proxy or not.
function proxyCanCarry(body: BodyInit | null | undefined): boolean {
  if (typeof FormData !== 'undefined' && body instanceof FormData) return false;
  if (typeof URLSearchParams !== 'undefined' && body instanceof URLSearchParams) return false;
  if (typeof ReadableStream !== 'undefined' && body instanceof ReadableStream) return false;
  return true;
}

export async function adaptiveFetch(url: string, options: RequestInit = {}): Promise<Response> {
  if ((await shouldUseProxyFetch()) && proxyCanCarry(options.body)) return proxyFetch(url, options);
  // The shell's HTTP bridge: sent from the native side, with its cookie store and no cross-origin rules.
  return shellFetch(url, options);
}
