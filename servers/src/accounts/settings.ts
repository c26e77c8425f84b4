// Settings of the local accounts server. Each is an LMF_ variable with a local default; tests may pass
// their own values to `startServers`. Secrets (the demo password, the signing key, the cookie keys) are
// settings or made at start: none is built into the program beyond the documented local password.
import { randomBytes } from 'node:crypto';
import type { JWK } from 'jose';

export interface AccountsSettings {
  /** Password of every demo user (LMF_DEMO_PASSWORD). */
  demoPassword: string;
  /** Lifetime of access and ID tokens (LMF_ACCOUNTS_ACCESS_TOKEN_SECONDS). */
  accessTokenSeconds: number;
  /** Lifetime of a refresh token, renewed by each rotation (LMF_ACCOUNTS_REFRESH_TOKEN_SECONDS). */
  refreshTokenSeconds: number;
  /** Private RSA JWK that signs the tokens (LMF_ACCOUNTS_SIGNING_KEY, JSON); made at start when absent. */
  signingKey?: JWK;
  /** Keys that sign the accounts server's cookies (LMF_ACCOUNTS_COOKIE_KEYS, comma-separated). */
  cookieKeys: string[];
  /** Client ids, the same settings the page's build reads. */
  clientIds: { native: string; nuxeNative: string; web: string; nuxeWeb: string };
}

/** The local default of LMF_DEMO_PASSWORD, listed in the README beside the demo users. */
export const DEFAULT_DEMO_PASSWORD = 'lumenleaf-demo';

function seconds(name: string, value: string | undefined, fallback: number): number {
  if (value === undefined || value.trim() === '') return fallback;
  const parsed = Number(value);
  if (!Number.isInteger(parsed) || parsed <= 0) throw new Error(`${name} takes a whole number of seconds above 0, not ${value}`);
  return parsed;
}

export function accountsSettingsFromEnvironment(env: NodeJS.ProcessEnv = process.env): AccountsSettings {
  let signingKey: JWK | undefined;
  if (env.LMF_ACCOUNTS_SIGNING_KEY) {
    try {
      signingKey = JSON.parse(env.LMF_ACCOUNTS_SIGNING_KEY) as JWK;
    } catch {
      throw new Error('LMF_ACCOUNTS_SIGNING_KEY is not a JSON web key');
    }
  }
  const cookieKeys = (env.LMF_ACCOUNTS_COOKIE_KEYS ?? '')
    .split(',')
    .map((key) => key.trim())
    .filter(Boolean);
  return {
    demoPassword: env.LMF_DEMO_PASSWORD || DEFAULT_DEMO_PASSWORD,
    accessTokenSeconds: seconds('LMF_ACCOUNTS_ACCESS_TOKEN_SECONDS', env.LMF_ACCOUNTS_ACCESS_TOKEN_SECONDS, 3600),
    refreshTokenSeconds: seconds('LMF_ACCOUNTS_REFRESH_TOKEN_SECONDS', env.LMF_ACCOUNTS_REFRESH_TOKEN_SECONDS, 30 * 24 * 3600),
    signingKey,
    cookieKeys: cookieKeys.length > 0 ? cookieKeys : [randomBytes(32).toString('base64url')],
    clientIds: {
      native: env.LMF_NATIVE_CLIENT_ID || 'lumenleaf-native',
      nuxeNative: env.LMF_NUXE_NATIVE_CLIENT_ID || 'nuxe-native',
      web: env.LMF_WEB_CLIENT_ID || 'lumenleaf-web',
      nuxeWeb: env.LMF_NUXE_WEB_CLIENT_ID || 'nuxe-web',
    },
  };
}
