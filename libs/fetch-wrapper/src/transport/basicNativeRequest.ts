// One request on the network road: the answer when it is a success, else an HttpError; a failure to
// get any answer propagates as it came (a plain text from the shell, an error from the browser).
import { notifyAuthFailure } from '../online/login';
import { adaptiveFetch } from './adaptiveFetch';
import { HttpError } from './httpError';

/** Form data and texts go as they are; any other value is sent as JSON. */
export function requestBody(body: unknown): BodyInit | undefined {
  if (body === undefined || body === null) return undefined;
  if (typeof body === 'string') return body;
  if (typeof FormData !== 'undefined' && body instanceof FormData) return body;
  return JSON.stringify(body);
}

export async function readTextOrEmpty(response: Response): Promise<string> {
  try {
    return await response.text();
  } catch {
    return '';
  }
}

export async function basicNativeRequest(
  url: string,
  options: RequestInit = {},
  notifyOn401 = true,
): Promise<Response> {
  const response = await adaptiveFetch(url, { ...options, body: requestBody(options.body) });
  if (response.status >= 200 && response.status <= 299) return response;
  if (response.status === 401 && notifyOn401) void notifyAuthFailure();
  throw new HttpError(response.status, await readTextOrEmpty(response));
}
