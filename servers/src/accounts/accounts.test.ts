import { createHash, randomBytes } from 'node:crypto';
import { decodeJwt } from 'jose';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startServers, type LocalServers } from '../start';
import { followAccountsFlow, signInOverHttp, type CookieJar, type TokenSet } from './httpLogin';

const PASSWORD = 'correct horse battery staple';
const CALLBACK = 'com.lumenleaf.nativeapp://app/authentication/callback';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const TESSA = 'tessa.morgan@riverbend.example';

let servers: LocalServers;
let issuer: string;
const control = (path: string, init: { method?: string; body?: unknown } = {}) =>
  fetch(`${servers.urls.control}${path}`, {
    method: init.method ?? (init.body ? 'POST' : 'GET'),
    headers: { 'content-type': 'application/json' },
    body: init.body === undefined ? undefined : JSON.stringify(init.body),
  });
const stats = async (email: string) =>
  ((await (await control(`/control/accounts/stats?email=${email}`)).json()) as { result: Record<string, number> }).result;

const signIn = (email: string, password = PASSWORD) =>
  signInOverHttp({ issuer, clientId: 'lumenleaf-native', redirectUri: CALLBACK, credentials: { email, password } });

async function refresh(refreshToken: string, origin?: string): Promise<{ status: number; body: TokenSet & { error?: string }; headers: Headers }> {
  const answer = await fetch(`${issuer}/token`, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded', ...(origin ? { origin } : {}) },
    body: new URLSearchParams({ grant_type: 'refresh_token', refresh_token: refreshToken, client_id: 'lumenleaf-native' }).toString(),
  });
  return { status: answer.status, body: (await answer.json()) as TokenSet & { error?: string }, headers: answer.headers };
}

function authorizationUrl(params: Record<string, string>): string {
  const verifier = randomBytes(32).toString('base64url');
  const url = new URL(`${issuer}/auth`);
  url.search = new URLSearchParams({
    client_id: 'lumenleaf-native',
    redirect_uri: CALLBACK,
    response_type: 'code',
    scope: 'openid profile email offline_access',
    state: 'st',
    code_challenge: createHash('sha256').update(verifier).digest('base64url'),
    code_challenge_method: 'S256',
    ...params,
  }).toString();
  return url.href;
}

beforeAll(async () => {
  servers = await startServers({ accounts: { demoPassword: PASSWORD } });
  issuer = servers.urls.accounts!;
});
afterAll(async () => {
  await servers?.stop();
});

describe('discovery', () => {
  it('names the endpoints the page is given, and answers HEAD for the online probe', async () => {
    const answer = await fetch(`${issuer}/.well-known/openid-configuration`);
    const document = (await answer.json()) as Record<string, unknown>;
    expect(document).toMatchObject({
      issuer,
      authorization_endpoint: `${issuer}/auth`,
      token_endpoint: `${issuer}/token`,
      userinfo_endpoint: `${issuer}/userinfo`,
      end_session_endpoint: `${issuer}/session/end`,
      jwks_uri: `${issuer}/jwks`,
      code_challenge_methods_supported: ['S256'],
    });
    const head = await fetch(`${issuer}/.well-known/openid-configuration`, { method: 'HEAD', headers: { origin: 'lmf://localhost' } });
    expect(head.status).toBe(200);
    const keys = (await (await fetch(`${issuer}/jwks`)).json()) as { keys: Record<string, unknown>[] };
    expect(keys.keys).toHaveLength(1);
    expect(keys.keys[0]).not.toHaveProperty('d');
  });
});

describe('signing in', () => {
  it('exchanges the code for a JWT access token with the claims the page reads, which the API accepts', async () => {
    const tokens = await signIn(SAM);
    expect(tokens.refresh_token).toBeTruthy();
    expect(tokens.id_token).toBeTruthy();
    const claims = decodeJwt(tokens.access_token);
    expect(claims).toMatchObject({
      iss: issuer,
      aud: 'lumenleaf-api',
      userId: claims.sub,
      email: SAM,
      role: 'Student',
      clientId: 'lumenleaf-native',
      firstName: 'Sam',
      lastName: 'Lee',
    });
    expect(claims.permissions).toContain('WebApp');
    expect(typeof claims.institution).toBe('string');
    expect(claims.exp! - claims.iat!).toBe(3600);
    const api = await fetch(`${servers.urls.api}/api/v14/user_scope_params`, { headers: { authorization: `Bearer ${tokens.access_token}` } });
    expect(api.status).toBe(200);
  });

  it('gives the user info of that access token, and refuses without one', async () => {
    const tokens = await signIn(TESSA);
    const info = await fetch(`${issuer}/userinfo`, { headers: { authorization: `Bearer ${tokens.access_token}` } });
    expect(await info.json()).toMatchObject({ email: TESSA, given_name: 'Tessa', family_name: 'Morgan' });
    expect((await fetch(`${issuer}/userinfo`)).status).toBe(401);
  });

  it('shows the sign-in form again for a wrong password and gives no code', async () => {
    await expect(signIn(SAM, 'wrong')).rejects.toThrow('The accounts server refused the sign-in');
  });

  it.each([
    ['without a code challenge', { code_challenge: '', code_challenge_method: '' }],
    ['with the plain challenge method', { code_challenge_method: 'plain' }],
    ['with a callback the client does not have', { redirect_uri: 'com.lumenleaf.nativeapp://elsewhere/callback' }],
  ])('refuses an authorization request %s', async (_case, params) => {
    const url = new URL(authorizationUrl({}));
    for (const [name, value] of Object.entries(params)) {
      if (value) url.searchParams.set(name, value);
      else url.searchParams.delete(name);
    }
    const answer = await fetch(url, { redirect: 'manual' });
    const location = answer.headers.get('location') ?? '';
    // Either an error page (unknown callback) or an error sent to the callback; never a sign-in form.
    if (answer.status >= 300 && answer.status < 400) expect(new URL(location).searchParams.get('error')).toBe('invalid_request');
    else expect(answer.status).toBe(400);
  });
});

describe('refresh tokens', () => {
  it('rotate on every use; a spent one presented again is invalid_grant and revokes the grant', async () => {
    const first = await signIn(AVA);
    const second = await refresh(first.refresh_token!);
    expect(second.status).toBe(200);
    expect(second.body.refresh_token).not.toBe(first.refresh_token);

    const replay = await refresh(first.refresh_token!);
    expect(replay).toMatchObject({ status: 400, body: { error: 'invalid_grant' } });
    const afterTheft = await refresh(second.body.refresh_token!);
    expect(afterTheft.body.error).toBe('invalid_grant');
    expect(await stats(AVA)).toMatchObject({ refreshGrants: 1, refreshReuse: 1, codeGrants: 1 });
  });

  it('answer the shell page origin with CORS and no foreign site', async () => {
    const tokens = await signIn(NOAH);
    const fromShell = await refresh(tokens.refresh_token!, 'lmf://localhost');
    expect(fromShell.headers.get('access-control-allow-origin')).toBe('lmf://localhost');
    const foreign = await refresh(fromShell.body.refresh_token!, 'https://elsewhere.example');
    expect(foreign.headers.get('access-control-allow-origin')).toBeNull();
  });
});

describe('test controls', () => {
  it('revoke every grant of a user', async () => {
    const tokens = await signIn(TESSA);
    const revoked = await control('/control/accounts/revoke', { body: { email: TESSA } });
    expect(((await revoked.json()) as { result: { revoked: number } }).result.revoked).toBeGreaterThan(0);
    expect((await refresh(tokens.refresh_token!)).body.error).toBe('invalid_grant');
  });

  it('fail the next token calls with a server error, then let them through', async () => {
    const tokens = await signIn(NOAH);
    await control('/control/accounts/fail-token', { body: { times: 2 } });
    const statuses = [];
    let token = tokens.refresh_token!;
    for (let i = 0; i < 3; i++) {
      const answer = await refresh(token);
      statuses.push(`${answer.status} ${answer.body.error ?? 'ok'}`);
      if (answer.body.refresh_token) token = answer.body.refresh_token;
    }
    expect(statuses).toEqual(['503 server_error', '503 server_error', '200 ok']);
  });

  it('set one user’s token lifetime', async () => {
    await control('/control/accounts/lifetimes', { method: 'PUT', body: { email: SAM, accessTokenSeconds: 5 } });
    try {
      const tokens = await signIn(SAM);
      expect(tokens.expires_in).toBe(5);
      const claims = decodeJwt(tokens.access_token);
      expect(claims.exp! - claims.iat!).toBe(5);
      expect((await refresh(tokens.refresh_token!)).body.expires_in).toBe(5);
      expect((await signIn(TESSA)).expires_in).toBe(3600);
    } finally {
      await control('/control/accounts/lifetimes', { method: 'PUT', body: { email: SAM, accessTokenSeconds: 3600 } });
    }
  });

  it('sign a demo user in quickly and refuse an unknown one', async () => {
    const answer = await control('/control/tokens', { body: { email: SAM } });
    const { result } = (await answer.json()) as { result: { accessToken: string; refreshToken: string; authority: string } };
    expect(decodeJwt(result.accessToken).email).toBe(SAM);
    expect(result.refreshToken).toBeTruthy();
    expect(result.authority).toBe(issuer);
    expect((await control('/control/tokens', { body: { email: 'nobody@riverbend.example' } })).status).toBe(404);
  });
});

describe('signing out', () => {
  it('ends the session at the registered post-logout address and revokes the grant', async () => {
    const jar: CookieJar = {};
    const verifier = randomBytes(32).toString('base64url');
    const start = new URL(authorizationUrl({ code_challenge: createHash('sha256').update(verifier).digest('base64url') }));
    const callback = new URL(await followAccountsFlow(start.href, { credentials: { email: SAM, password: PASSWORD }, jar }));
    const code = callback.searchParams.get('code')!;
    const tokenAnswer = await fetch(`${issuer}/token`, {
      method: 'POST',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ grant_type: 'authorization_code', code, redirect_uri: CALLBACK, client_id: 'lumenleaf-native', code_verifier: verifier }),
    });
    const tokens = (await tokenAnswer.json()) as TokenSet;

    const end = new URL(`${issuer}/session/end`);
    end.search = new URLSearchParams({ client_id: 'lumenleaf-native', post_logout_redirect_uri: 'com.lumenleaf.nativeapp://app/logout' }).toString();
    expect(await followAccountsFlow(end.href, { jar })).toMatch(/^com\.lumenleaf\.nativeapp:\/\/app\/logout/);
    expect((await refresh(tokens.refresh_token!)).body.error).toBe('invalid_grant');
  });

  it('refuses a post-logout address the client does not have', async () => {
    const end = new URL(`${issuer}/session/end`);
    end.search = new URLSearchParams({ client_id: 'lumenleaf-native', post_logout_redirect_uri: 'https://elsewhere.example/' }).toString();
    const answer = await fetch(end);
    expect(answer.status).toBe(400);
  });
});
