// The accounts server: a real OpenID Connect provider with the endpoints the page is given (/auth,
// /token, /userinfo, /session/end, /jwks), the authorization code with PKCE (S256) for public clients,
// refresh tokens that rotate on every use and a spent one presented again revoking its whole grant, and
// JWT access tokens for the API carrying the claims the page reads.
import Provider, { type Configuration, type KoaContextWithOIDC } from 'oidc-provider';
import { accessTokenClaims, API_AUDIENCE, API_RESOURCE, type TokenAuthority } from '../auth/tokens';
import type { Collection } from '../db/collections';
import type { DemoUser } from '../db/seed';
import { allowedOrigin } from '../http/origins';
import { BRAND_NAMES, brandOfClient, signInClients } from './clients';
import { errorPage, loggedOutPage, logoutPage } from './pages';
import type { AccountsState } from './state';

/** The OpenID claims of a demo user, for the ID token and the user info. */
export function userInfoClaims(user: DemoUser) {
  return {
    sub: user.id,
    email: user.email,
    email_verified: true,
    name: `${user.firstName} ${user.lastName}`,
    given_name: user.firstName,
    family_name: user.lastName,
  };
}

export interface ProviderOptions {
  issuer: string;
  tokens: TokenAuthority;
  users: Collection<DemoUser>;
  state: AccountsState;
  /** Where the page is served for a browser; the web clients' callbacks live there. */
  pageOrigins: readonly string[];
  /** Further page origins that may call the token endpoint from a browser. */
  allowedOrigins: readonly string[];
}

const SCOPES = 'openid profile email offline_access';

function accountIdOf(ctx: KoaContextWithOIDC | undefined): string | undefined {
  return ctx?.oidc?.account?.accountId ?? ctx?.oidc?.entities?.Account?.accountId ?? ctx?.oidc?.session?.accountId;
}

export function createProvider(options: ProviderOptions): Provider {
  const { issuer, tokens, users, state, pageOrigins, allowedOrigins } = options;
  const { settings } = state;
  const brandName = (ctx: KoaContextWithOIDC) => BRAND_NAMES[brandOfClient(ctx.oidc.client?.clientId, settings)];

  const configuration: Configuration = {
    adapter: state.store.adapterFor,
    clients: signInClients(settings, pageOrigins),
    jwks: tokens.signingKeys() as Configuration['jwks'],
    cookies: { keys: settings.cookieKeys },
    scopes: SCOPES.split(' '),
    claims: {
      openid: ['sub'],
      email: ['email', 'email_verified'],
      profile: ['name', 'given_name', 'family_name'],
    },
    routes: {
      authorization: '/auth',
      token: '/token',
      userinfo: '/userinfo',
      end_session: '/session/end',
      jwks: '/jwks',
      revocation: '/token/revocation',
    },
    pkce: { required: () => true },
    features: {
      devInteractions: { enabled: false },
      revocation: { enabled: true },
      rpInitiatedLogout: {
        enabled: true,
        logoutSource: async (ctx, form) => {
          ctx.type = 'html';
          ctx.body = logoutPage(brandName(ctx), form);
        },
        postLogoutSuccessSource: async (ctx) => {
          ctx.type = 'html';
          ctx.body = loggedOutPage(brandName(ctx));
        },
      },
      // Every token a client asks for without naming a resource is a JWT for the API.
      resourceIndicators: {
        enabled: true,
        defaultResource: () => API_RESOURCE,
        useGrantedResource: () => true,
        getResourceServerInfo: (ctx, resource) => {
          if (resource !== API_RESOURCE) throw new Error(`Unknown resource ${resource}`);
          return {
            scope: SCOPES,
            audience: API_AUDIENCE,
            accessTokenFormat: 'jwt',
            accessTokenTTL: state.lifetimesFor(accountIdOf(ctx)).accessTokenSeconds,
            jwt: { sign: { alg: 'RS256' } },
          };
        },
      },
    },
    interactions: { url: (_ctx, interaction) => `/interaction/${interaction.uid}` },
    // The page never sends prompt=consent, so the provider drops offline_access from its requests:
    // refresh tokens are issued to every client allowed the grant, and outlive the browser session.
    issueRefreshToken: async (_ctx, client) => client.grantTypeAllowed('refresh_token'),
    expiresWithSession: async () => false,
    rotateRefreshToken: true,
    ttl: {
      AccessToken: (ctx) => state.lifetimesFor(accountIdOf(ctx)).accessTokenSeconds,
      IdToken: (ctx) => state.lifetimesFor(accountIdOf(ctx)).accessTokenSeconds,
      RefreshToken: (ctx, token) => state.lifetimesFor(token.accountId ?? accountIdOf(ctx)).refreshTokenSeconds,
      AuthorizationCode: 60,
      Interaction: 3600,
      Session: 14 * 24 * 3600,
      Grant: 365 * 24 * 3600,
    },
    clientBasedCORS: (_ctx, origin) => allowedOrigin(origin, allowedOrigins),
    async findAccount(_ctx, id) {
      const user = users.get(id);
      if (!user) return undefined;
      return {
        accountId: user.id,
        claims: async () => userInfoClaims(user),
      };
    },
    async extraTokenClaims(_ctx, token) {
      if (token.kind !== 'AccessToken' || !token.accountId) return undefined;
      const user = users.get(token.accountId);
      return user ? accessTokenClaims(user, token.clientId ?? '') : undefined;
    },
    async renderError(ctx, out) {
      ctx.type = 'html';
      ctx.body = errorPage(out);
    },
  };

  const provider = new Provider(issuer, configuration);
  // Loopback over plain HTTP: the session cookies cannot be marked secure here.
  provider.proxy = false;

  provider.on('grant.success', (ctx: KoaContextWithOIDC) => {
    const accountId = accountIdOf(ctx);
    if (!accountId) return;
    const grantType = ctx.oidc.params?.grant_type;
    if (grantType === 'refresh_token') state.count(accountId, 'refreshGrants');
    else if (grantType === 'authorization_code') state.count(accountId, 'codeGrants');
  });
  provider.on('grant.error', (ctx: KoaContextWithOIDC, error: Error & { error_detail?: string }) => {
    const accountId = accountIdOf(ctx);
    if (accountId && error.error_detail === 'refresh token already used') state.count(accountId, 'refreshReuse');
  });
  // Refresh tokens outlive the browser session, so signing out revokes the grants of that session
  // itself: a refresh token copied off the device is worth nothing afterwards.
  provider.on('end_session.success', (ctx: KoaContextWithOIDC) => {
    if (!ctx.oidc.params?.logout) return;
    const authorizations = (ctx.oidc.session?.authorizations ?? {}) as Record<string, { grantId?: string }>;
    for (const { grantId } of Object.values(authorizations)) if (grantId) state.store.revokeGrant(grantId);
  });
  return provider;
}
