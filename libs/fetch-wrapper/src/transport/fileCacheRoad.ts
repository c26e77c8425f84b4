// The file-cache road of nativeFetch: book files and media of the product's content hosts.
// TODO(transport): the book and media file cache (download into memory, the cache file written
// behind, hits read from disk) takes this place; until then these are plain downloads.
import { adaptiveFetch } from './adaptiveFetch';
import { HttpError } from './httpError';
import type { FetchOptions } from './options';
import { readTextOrEmpty } from './basicNativeRequest';

export async function handleNativeFetch(url: string, options: FetchOptions = {}): Promise<Response> {
  const response = await adaptiveFetch(url, { method: options.method ?? 'GET', headers: options.headers, signal: options.signal });
  if (!response.ok) throw new HttpError(response.status, await readTextOrEmpty(response));
  return response;
}
