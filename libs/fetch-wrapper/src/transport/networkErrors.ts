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
  'timed out',
  'dns',
  'no such host',
  'unreachable',
  // the shell's direct client when a connection drops in the middle of a body
  'transfer closed',
] as const;

/**
 * The shell's platform client (the road behind a system proxy, and its HTTP bridge) names the stage
 * that failed and libcurl's code: "WinHttpSendRequest failed: Error { code: CURLcode(7), message:
 * "... Couldn't connect to server" }". Its words vary with the library's version; these codes are the
 * failures to reach an answer at all, through a proxy or not.
 */
const PLATFORM_FAILURE = /\bfailed: Error \{ code: CURLcode\((\d+)\)/;
const NO_ANSWER_CODES = new Set([
  5, // the proxy's name did not resolve
  6, // the server's name did not resolve
  7, // no connection to the proxy or the server
  18, // the connection dropped in the middle of the body
  28, // timed out
  35, // the TLS handshake failed
  52, // the connection closed before any answer
  55, // sending failed
  56, // receiving failed (a connection reset, a refused tunnel)
  97, // the proxy handshake failed
]);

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
  const text = failureText(error);
  const code = PLATFORM_FAILURE.exec(text)?.[1];
  if (code !== undefined && NO_ANSWER_CODES.has(Number(code))) return true;
  const lower = text.toLowerCase();
  return NETWORK_PHRASES.some((phrase) => lower.includes(phrase));
}
