// Signing in to the accounts server over plain HTTP, as a scripted browser would: follow the
// authorization request's redirects, fill in the sign-in form, and stop at the redirect that leaves the
// accounts server (the client's callback). The test controls use it to sign demo users in quickly, and
// the real-shell test's scripted system browser uses it to answer the program's sign-in and sign-out.
import { createHash, randomBytes } from 'node:crypto';

/** Cookies of the accounts server's origin, kept across requests (and across processes as JSON). */
export type CookieJar = Record<string, string>;

export interface Credentials {
  email: string;
  password: string;
}

const MAX_STEPS = 12;

function remember(jar: CookieJar, answer: Response): void {
  for (const line of answer.headers.getSetCookie()) {
    const [pair = '', ...attributes] = line.split(';');
    const split = pair.indexOf('=');
    if (split < 1) continue;
    const name = pair.slice(0, split).trim();
    const value = pair.slice(split + 1).trim();
    const expired = attributes.some((attribute) => /^\s*max-age=0\s*$/i.test(attribute) || /^\s*expires=thu, 01 jan 1970/i.test(attribute));
    if (expired || value === '') delete jar[name];
    else jar[name] = value;
  }
}

function cookieHeader(jar: CookieJar): Record<string, string> {
  const text = Object.entries(jar)
    .map(([name, value]) => `${name}=${value}`)
    .join('; ');
  return text ? { cookie: text } : {};
}

function formOf(html: string, base: string): { action: string; fields: URLSearchParams } | undefined {
  const form = /<form[^>]*action="([^"]+)"[^>]*>([\s\S]*?)<\/form>/i.exec(html);
  if (!form) return undefined;
  const fields = new URLSearchParams();
  for (const input of form[2]!.matchAll(/<input[^>]*type="hidden"[^>]*>/gi)) {
    const name = /name="([^"]+)"/.exec(input[0])?.[1];
    const value = /value="([^"]*)"/.exec(input[0])?.[1] ?? '';
    if (name) fields.set(name, value.replace(/&#(\d+);/g, (_m, code: string) => String.fromCharCode(Number(code))).replace(/&amp;/g, '&'));
  }
  return { action: new URL(form[1]!.replace(/&amp;/g, '&'), base).href, fields };
}

/**
 * Walks from `startUrl` (an authorization or end-of-session request) through the accounts server, signing
 * in with `credentials` when it asks, or confirming the sign-out; answers the address it finally sends
 * the browser to outside itself (the client's callback).
 */
export async function followAccountsFlow(startUrl: string, options: { credentials?: Credentials; jar?: CookieJar } = {}): Promise<string> {
  const jar = options.jar ?? {};
  const origin = new URL(startUrl).origin;
  let request: { url: string; init: RequestInit } = { url: startUrl, init: { method: 'GET' } };
  let signedIn = false;
  for (let step = 0; step < MAX_STEPS; step++) {
    const answer = await fetch(request.url, {
      ...request.init,
      redirect: 'manual',
      headers: { ...(request.init.headers as Record<string, string>), ...cookieHeader(jar) },
    });
    remember(jar, answer);
    const location = answer.headers.get('location');
    if (answer.status >= 300 && answer.status < 400 && location) {
      const next = new URL(location, request.url);
      if (next.origin !== origin) return next.href;
      request = { url: next.href, init: { method: 'GET' } };
      continue;
    }
    const html = await answer.text();
    const form = formOf(html, request.url);
    if (!form) throw new Error(`The accounts server answered ${answer.status} without a way on: ${html.slice(0, 300)}`);
    if (/name="password"/.test(html)) {
      if (signedIn) throw new Error('The accounts server refused the sign-in');
      if (!options.credentials) throw new Error('The accounts server asks for a sign-in, and no credentials were given');
      form.fields.set('email', options.credentials.email);
      form.fields.set('password', options.credentials.password);
      signedIn = true;
    } else {
      // The sign-out question: answer yes.
      form.fields.set('logout', 'yes');
    }
    request = {
      url: form.action,
      init: { method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body: form.fields.toString() },
    };
  }
  throw new Error('The accounts server sent the browser round in circles');
}

export interface TokenSet {
  access_token: string;
  refresh_token?: string;
  id_token?: string;
  token_type: string;
  expires_in: number;
  scope?: string;
}

export interface SignInOptions {
  issuer: string;
  clientId: string;
  redirectUri: string;
  credentials: Credentials;
  scope?: string;
}

const base64url = (bytes: Buffer) => bytes.toString('base64url');

/** A whole authorization-code sign-in with PKCE, ending in the token endpoint's answer. */
export async function signInOverHttp(options: SignInOptions): Promise<TokenSet> {
  const verifier = base64url(randomBytes(32));
  const state = base64url(randomBytes(16));
  const authorization = new URL(`${options.issuer}/auth`);
  authorization.search = new URLSearchParams({
    client_id: options.clientId,
    redirect_uri: options.redirectUri,
    response_type: 'code',
    scope: options.scope ?? 'openid profile email offline_access',
    state,
    code_challenge: base64url(createHash('sha256').update(verifier).digest()),
    code_challenge_method: 'S256',
  }).toString();
  const callback = new URL(await followAccountsFlow(authorization.href, { credentials: options.credentials }));
  if (callback.searchParams.get('state') !== state) throw new Error('The callback carries another state');
  const code = callback.searchParams.get('code');
  if (!code) throw new Error(`The sign-in failed: ${callback.searchParams.get('error') ?? 'no code'}`);
  const answer = await fetch(`${options.issuer}/token`, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      grant_type: 'authorization_code',
      code,
      redirect_uri: options.redirectUri,
      client_id: options.clientId,
      code_verifier: verifier,
    }).toString(),
  });
  const body = (await answer.json()) as TokenSet & { error?: string };
  if (!answer.ok) throw new Error(`The token endpoint refused the code: ${body.error ?? answer.status}`);
  return body;
}
