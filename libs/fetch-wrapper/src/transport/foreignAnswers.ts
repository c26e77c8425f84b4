// A success answer of the API carries JSON, or nothing. One whose body is anything else was written by
// something between the page and the API, most often a captive portal answering every request with its
// sign-in page and status 200: the request never reached the server, whatever the status says.
import { readTextOrEmpty } from './basicNativeRequest';

export const FOREIGN_ANSWER_TEXT =
  'The server did not answer: something on the network (such as a Wi-Fi sign-in page) answered in its place';

/** Whether a body read as text is neither empty nor JSON. */
export function isForeignBody(text: string): boolean {
  if (text.trim() === '') return false;
  try {
    JSON.parse(text);
    return false;
  } catch {
    return true;
  }
}

/** A success answer whose body is foreign; reads a copy, so the caller can still read the answer. */
export async function isForeignAnswer(response: Response): Promise<boolean> {
  if (response.status < 200 || response.status > 299) return false;
  return isForeignBody(await readTextOrEmpty(response.clone()));
}
