import { describe, expect, it } from 'vitest';
import { tokenFor } from '../testSupport/tokens';
import { authorizationOf, extractUserIdFromAuthHeader, headersToPairs, withoutAuthorizationHeader } from './headers';

describe("the user a request's token names", () => {
  it.each([
    ['sub', { Authorization: `Bearer ${tokenFor({ sub: 'u1', userId: 'x' })}` }, 'u1'],
    ['userId when sub is missing', { Authorization: `Bearer ${tokenFor({ userId: 'u2' })}` }, 'u2'],
    ['user_id after an empty sub', { authorization: `Bearer ${tokenFor({ sub: '', user_id: 'u3' })}` }, 'u3'],
    ['no user for a numeric claim', { Authorization: `Bearer ${tokenFor({ sub: 17 })}` }, null],
    ['no user without "Bearer "', { Authorization: tokenFor({ sub: 'u1' }) }, null],
    ['no user for "bearer " in lower case', { Authorization: `bearer ${tokenFor({ sub: 'u1' })}` }, null],
    ['no user for a token that is not JSON', { Authorization: 'Bearer abc.%%%.def' }, null],
    ['no user without the header', {}, null],
    ['a header store, looked up in any case', new Headers({ AUTHORIZATION: `Bearer ${tokenFor({ id: 'u4' })}` }), 'u4'],
  ])('%s', (_case, headers, user) => {
    expect(extractUserIdFromAuthHeader(headers)).toBe(user);
  });

  it('reads base64url payloads with "-", "_" and no padding', () => {
    const claims = { sub: 'ü>?~', pad: 'x' };
    expect(extractUserIdFromAuthHeader({ Authorization: `Bearer ${tokenFor(claims)}` })).toBe('ü>?~');
  });
});

describe('header forms', () => {
  it('turns each form into pairs in order and finds Authorization in any casing', () => {
    const store = new Headers([['X-One', '1'], ['Authorization', 'Bearer a']]);
    expect(headersToPairs(store)).toEqual([['authorization', 'Bearer a'], ['x-one', '1']]);
    expect(headersToPairs([['A', 'b']])).toEqual([['A', 'b']]);
    expect(headersToPairs({ A: 'b', N: 1 } as unknown as Record<string, string>)).toEqual([['A', 'b'], ['N', '1']]);
    expect(authorizationOf([['AuThOrIzAtIoN', 'Bearer z']])).toBe('Bearer z');
    expect(authorizationOf({ Accept: '*/*' })).toBeNull();
    expect(withoutAuthorizationHeader({ authorization: 'x', AUTHORIZATION: 'y', Accept: 'a' })).toEqual({ Accept: 'a' });
  });
});
