import { describe, expect, it } from 'vitest';
import { extractApiErrorMessage, HttpError } from './httpError';
import { isNetworkError } from './networkErrors';

describe('HttpError', () => {
  it.each([
    ['{"error":{"message":"Profanity is not allowed"}}', 'Profanity is not allowed'],
    ['{"error":"Not found"}', 'Not found'],
    ['{"message":"Slow down"}', 'Slow down'],
    ['{"result":{"error":"Cloud is full"}}', 'Cloud is full'],
    ['{"error":{"code":7},"message":"later candidates are not consulted"}', 'Request failed with status 400'],
    ['{"error":0,"message":"zero is not set"}', 'zero is not set'],
    ['{"error":false,"result":{"error":""}}', 'Request failed with status 400'],
    ['{"error":42}', 'Request failed with status 400'],
    ['[1,2]', 'Request failed with status 400'],
    ['', 'Request failed with status 400'],
    ['x'.repeat(300), 'x'.repeat(300)],
    ['x'.repeat(301), 'Request failed with status 400'],
  ])('a 400 with the body %j reads %j', (body, message) => {
    const error = new HttpError(400, body);
    expect(error).toBeInstanceOf(Error);
    expect(error).toMatchObject({ name: 'HttpError', status: 400, body, message });
  });

  it('gives no message for an empty body', () => {
    expect(extractApiErrorMessage('')).toBeNull();
  });
});

describe('isNetworkError', () => {
  it.each([
    ['error sending request for url (http://api/)', true],
    ['WinHttpSendRequest failed: A connection with the server could not be established', true],
    ['Failed to send request: dns error', true],
    [new TypeError('Failed to fetch'), true],
    [new TypeError('fetch failed'), true],
    ['Operation TIMEOUT', true],
    ['No such host is known.', true],
    ['Network is unreachable', true],
    ['Unsupported body type for proxy-fetch path', false],
    ['Invalid base64: Invalid padding', false],
    [new DOMException('The operation was aborted.', 'AbortError'), false],
    [new HttpError(503, '{"error":"network maintenance"}'), true],
    [{ message: 42 }, false],
    [undefined, false],
  ])('%s → %s', (error, expected) => {
    expect(isNetworkError(error)).toBe(expected);
  });
});
