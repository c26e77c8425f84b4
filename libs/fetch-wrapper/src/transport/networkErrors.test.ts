import { describe, expect, it } from 'vitest';
import { isNetworkError } from './networkErrors';

// The shell's own failure texts, road by road: as the real shell's download_file_to_memory and app_fetch
// answered them on this platform's libcurl against a closed port, a name that does not resolve, a plain
// port spoken to in TLS, a connection cut in a body, and proxies that are closed, unresolvable, dropping,
// cutting or silent; the direct client's read timeout as the shell's own test states it. A change of
// the shell's words or of the rules shows here.
describe('the shell\'s failures without an answer', () => {
  it.each([
    // the direct road
    ['no connection', "Failed to send request: Failed to connect to 127.0.0.1 port 41905 after 0 ms: Couldn't connect to server"],
    ['a name that does not resolve', 'Failed to send request: Could not resolve host: nohost.invalid'],
    ['a TLS handshake that fails', 'Failed to send request: OpenSSL/3.0.19: error:0A00010B:SSL routines::wrong version number'],
    ['a body cut short', 'Failed to read chunk: transfer closed with 99000 bytes remaining to read'],
    ['no data in time', 'operation timed out after 300 ms with no data'],
    // the platform client: the road behind a system proxy, and the HTTP bridge
    ['a closed proxy', 'WinHttpSendRequest failed: Error { code: CURLcode(7), message: "Failed to connect to 127.0.0.1 port 46081 after 0 ms: Couldn\'t connect to server" }'],
    ['a proxy whose name does not resolve', 'WinHttpSendRequest failed: Error { code: CURLcode(5), message: "Could not resolve proxy: noproxy.invalid" }'],
    ['a server whose name does not resolve', 'WinHttpSendRequest failed: Error { code: CURLcode(6), message: "Could not resolve host: nohost.invalid" }'],
    ['a proxy that drops the connection', 'WinHttpReceiveResponse failed: Error { code: CURLcode(56), message: "Recv failure: Connection reset by peer" }'],
    ['a proxy that drops the tunnel', 'WinHttpSendRequest failed: Error { code: CURLcode(56), message: "Recv failure: Connection reset by peer" }'],
    ['a TLS handshake through a proxy that fails', 'WinHttpReadData failed: Error { code: CURLcode(35), message: "OpenSSL/3.0.19: error:0A00010B:SSL routines::wrong version number" }'],
    ['a TLS handshake that fails', 'WinHttpSendRequest failed: Error { code: CURLcode(35), message: "OpenSSL/3.0.19: error:0A00010B:SSL routines::wrong version number" }'],
    ['a body cut short through a proxy', 'WinHttpReadData failed: Error { code: CURLcode(18), message: "transfer closed with 99500 bytes remaining to read" }'],
    ['a proxy that never answers', 'WinHttpReceiveResponse failed: Error { code: CURLcode(28), message: "Operation too slow. Less than 1 bytes/sec transferred the last 30 seconds" }'],
  ])('%s is a network failure', (_, text) => {
    expect(isNetworkError(text)).toBe(true);
    expect(isNetworkError(new Error(text))).toBe(true);
  });

  // Answers, refusals and the shell's own checks, in the same words.
  it.each([
    ['a refusal by the server', 'HTTP error: 404'],
    ['a cancelled download', 'Canceled'],
    ['a path the cache never holds', 'Invalid filename: potential path traversal detected'],
    ['a certificate no one vouches for (the server answered)', 'WinHttpSendRequest failed: Error { code: CURLcode(60), message: "SSL certificate problem: self-signed certificate" }'],
    ['too many redirects', 'WinHttpSendRequest failed: Error { code: CURLcode(47), message: "Maximum (10) redirects followed" }'],
    ['an address the client cannot send', 'WinHTTP handle was null (last_error=22)'],
  ])('%s is not', (_, text) => {
    expect(isNetworkError(text)).toBe(false);
  });
});
