// The sign-in clients of the accounts server: per brand, the desktop program (a public native client
// whose callbacks come back through its own URL scheme) and the page in a browser (a public web client
// on the page's origins). All use the authorization code with PKCE and rotating refresh tokens.
import type { ClientMetadata } from 'oidc-provider';
import type { AccountsSettings } from './settings';

/** The base of the desktop program's callback addresses per brand. */
export const NATIVE_CALLBACK_BASES = {
  lumenleaf: 'com.lumenleaf.nativeapp://app',
  nuxe: 'com.nuxe.ebooks://app',
} as const;

export const BRAND_NAMES = { lumenleaf: 'Lumenleaf', nuxe: 'Nuxe eBooks' } as const;

type Brand = keyof typeof BRAND_NAMES;

const common = {
  token_endpoint_auth_method: 'none',
  grant_types: ['authorization_code', 'refresh_token'],
  response_types: ['code'],
} as const;

function nativeClient(clientId: string, brand: Brand): ClientMetadata {
  const base = NATIVE_CALLBACK_BASES[brand];
  return {
    ...common,
    grant_types: [...common.grant_types],
    response_types: [...common.response_types],
    client_id: clientId,
    client_name: BRAND_NAMES[brand],
    application_type: 'native',
    redirect_uris: [`${base}/authentication/callback`],
    post_logout_redirect_uris: [`${base}/logout`],
  };
}

function webClient(clientId: string, brand: Brand, pageOrigins: readonly string[]): ClientMetadata {
  return {
    ...common,
    grant_types: [...common.grant_types],
    response_types: [...common.response_types],
    client_id: clientId,
    client_name: BRAND_NAMES[brand],
    application_type: 'web',
    redirect_uris: pageOrigins.map((origin) => `${origin}/authentication/callback`),
    post_logout_redirect_uris: pageOrigins.map((origin) => `${origin}/logout`),
  };
}

/** `pageOrigins`: where the page is served for a browser (the dev server and the page service). */
export function signInClients(settings: AccountsSettings, pageOrigins: readonly string[]): ClientMetadata[] {
  const { clientIds } = settings;
  return [
    nativeClient(clientIds.native, 'lumenleaf'),
    nativeClient(clientIds.nuxeNative, 'nuxe'),
    webClient(clientIds.web, 'lumenleaf', pageOrigins),
    webClient(clientIds.nuxeWeb, 'nuxe', pageOrigins),
  ];
}

export function brandOfClient(clientId: string | undefined, settings: AccountsSettings): Brand {
  return clientId === settings.clientIds.nuxeNative || clientId === settings.clientIds.nuxeWeb ? 'nuxe' : 'lumenleaf';
}
