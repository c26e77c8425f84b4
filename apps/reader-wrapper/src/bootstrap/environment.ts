// The page's build settings as the bootstrap hands them on, read once at load.
import { buildFlag, buildSetting, getSubdomainAssets, isNativeShell } from '@lumenleaf/common';

/** The desktop program's callback base per brand; its URL schemes are registered by the shell. */
export const NATIVE_CALLBACK_BASES = {
  lumenleaf: 'com.lumenleaf.nativeapp://app',
  nuxe: 'com.nuxe.ebooks://app',
} as const;

export interface Environment {
  auth: {
    client_id: string;
    redirect_uri: string;
    /** The base followed by "/logout", so the page can tell a sign-out's return from a sign-in's. */
    post_logout_redirect_uri: string;
    response_type: string;
    scope: string;
    authority: string;
    silent_redirect_uri: string;
    /** The sign-in client's own renewal stays off: the provider renews, one refresher for the session. */
    automaticSilentRenew: boolean;
    triggerAuthFlow: boolean;
  };
  posthog_id: string | undefined;
  content_url: string | undefined;
}

/** Inside the shell the brand's custom scheme; in a plain browser the page's own origin. */
export function callbackBase(): string {
  if (!isNativeShell()) return window.location.origin;
  return buildFlag('NUXE_BUILD') ? NATIVE_CALLBACK_BASES.nuxe : NATIVE_CALLBACK_BASES.lumenleaf;
}

export function readEnvironment(): Environment {
  const base = callbackBase();
  return {
    auth: {
      client_id: getSubdomainAssets().clientId,
      redirect_uri: `${base}/authentication/callback`,
      post_logout_redirect_uri: `${base}/logout`,
      response_type: 'code',
      scope: 'openid profile email offline_access',
      authority: buildSetting('ACCOUNTS_AUTHORITY') ?? '',
      silent_redirect_uri: `${base}/authentication/silent_callback`,
      automaticSilentRenew: false,
      triggerAuthFlow: true,
    },
    posthog_id: buildSetting('POSTHOG_KEY'),
    content_url: buildSetting('CONTENT_APP_HOST'),
  };
}
