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

function client(clientId: string, brand: Brand, applicationType: 'native' | 'web', bases: readonly string[]): ClientMetadata {
  return {
    client_id: clientId,
    client_name: BRAND_NAMES[brand],
    application_type: applicationType,
    token_endpoint_auth_method: 'none',
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    redirect_uris: bases.map((base) => `${base}/authentication/callback`),
    post_logout_redirect_uris: bases.map((base) => `${base}/logout`),
  };
}

/** `pageOrigins`: where the page is served for a browser (the dev server and the page service). */
export function signInClients(settings: AccountsSettings, pageOrigins: readonly string[]): ClientMetadata[] {
  const { clientIds } = settings;
  return [
    client(clientIds.native, 'lumenleaf', 'native', [NATIVE_CALLBACK_BASES.lumenleaf]),
    client(clientIds.nuxeNative, 'nuxe', 'native', [NATIVE_CALLBACK_BASES.nuxe]),
    client(clientIds.web, 'lumenleaf', 'web', pageOrigins),
    client(clientIds.nuxeWeb, 'nuxe', 'web', pageOrigins),
  ];
}

export function brandOfClient(clientId: string | undefined, settings: AccountsSettings): Brand {
  return clientId === settings.clientIds.nuxeNative || clientId === settings.clientIds.nuxeWeb ? 'nuxe' : 'lumenleaf';
}
