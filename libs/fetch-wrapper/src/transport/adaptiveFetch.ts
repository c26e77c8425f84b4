// The one network choice under every road: behind a system proxy the proxy road, whatever the body
// (form data, URL-encoded parameters and streams too: where only the proxy leads out, the HTTP
// bridge's direct road would fail every upload), else the HTTP bridge.
import { shellFetch } from '@lumenleaf/shell-bridge';
import { proxyFetch, shouldUseProxyFetch } from './proxyRoad';

export async function adaptiveFetch(url: string, options: RequestInit = {}): Promise<Response> {
  if (await shouldUseProxyFetch()) return proxyFetch(url, options);
  // The shell's HTTP bridge: sent from the native side, with its cookie store and no cross-origin rules.
  return shellFetch(url, options);
}
