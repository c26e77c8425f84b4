// Which failures mean "no answer from the network". The shell's commands and its HTTP bridge reject
// with plain texts, the browser with a TypeError; both are read by their words. Every caller (the
// request road, the library load, downloads, the document loader) uses this one list.
const NETWORK_PHRASES = [
  'network',
  'failed to fetch',
  'fetch failed',
  'failed to send request',
  'error sending request',
  'connection',
  'timeout',
  'dns',
  'no such host',
  'unreachable',
] as const;

/** The text of a failure: the failure itself when it is a text, else its message, else empty. */
export function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error !== null && typeof error === 'object' && 'message' in error) {
    const message = (error as { message: unknown }).message;
    return typeof message === 'string' ? message : '';
  }
  return '';
}

export function isNetworkError(error: unknown): boolean {
  const text = failureText(error).toLowerCase();
  return NETWORK_PHRASES.some((phrase) => text.includes(phrase));
}
