// The OpenID Connect client of the sign-in: the authorization code with PKCE (S256) and refresh tokens,
// against the accounts server's endpoints given directly (no discovery request), with the pending
// requests' state and the signed-in user in local storage so both survive restarts and work offline.
// Its own renewal machinery is not used: renewal is ours (tokenRenewal.ts), so no second refresher can
// spend a rotating refresh token twice.
import { OidcClient, User, WebStorageStateStore } from 'oidc-client-ts';

export interface OidcConfig {
  authority: string;
  client_id: string;
  redirect_uri: string;
  post_logout_redirect_uri: string;
  response_type: string;
  scope: string;
  extraQueryParams?: Record<string, string>;
}

export function accountsEndpoints(authority: string) {
  return {
    issuer: authority,
    authorization_endpoint: `${authority}/auth`,
    token_endpoint: `${authority}/token`,
    userinfo_endpoint: `${authority}/userinfo`,
    end_session_endpoint: `${authority}/session/end`,
    jwks_uri: `${authority}/jwks`,
  };
}

export function storedUserKey(authority: string, clientId: string): string {
  return `oidc.user:${authority}:${clientId}`;
}

export interface SignInClient {
  readonly config: OidcConfig;
  /** Creates and stores a pending authorization request; answers its address. */
  createSigninUrl(args: { state: unknown; prompt?: string }): Promise<string>;
  /** Exchanges the code of a callback address for the signed-in user. */
  processSigninCallback(url: string): Promise<User>;
  /** The user with refreshed tokens, from the given user's refresh token. */
  refresh(user: User): Promise<User>;
  createSignoutUrl(): Promise<string>;
  loadUser(): User | null;
  storeUser(user: User): void;
  removeUser(): void;
}

export function createSignInClient(config: OidcConfig): SignInClient {
  const client = new OidcClient({
    authority: config.authority,
    client_id: config.client_id,
    redirect_uri: config.redirect_uri,
    post_logout_redirect_uri: config.post_logout_redirect_uri,
    response_type: config.response_type,
    scope: config.scope,
    metadata: accountsEndpoints(config.authority),
    stateStore: new WebStorageStateStore({ store: window.localStorage }),
    loadUserInfo: false,
    // Token and refresh requests give up after this, so an unanswering server reads as unavailable.
    requestTimeoutInSeconds: 20,
  });
  const key = storedUserKey(config.authority, config.client_id);
  const userOf = (response: Awaited<ReturnType<OidcClient['processSigninResponse']>>) =>
    new User({
      id_token: response.id_token,
      session_state: response.session_state,
      access_token: response.access_token,
      refresh_token: response.refresh_token,
      token_type: response.token_type,
      scope: response.scope,
      profile: response.profile,
      expires_at: response.expires_at,
      userState: response.userState,
    });

  return {
    config,
    async createSigninUrl({ state, prompt }) {
      const request = await client.createSigninRequest({ state, prompt, extraQueryParams: config.extraQueryParams });
      return request.url;
    },
    async processSigninCallback(url) {
      return userOf(await client.processSigninResponse(url));
    },
    async refresh(user) {
      if (!user.refresh_token) throw new Error('No refresh token');
      const response = await client.useRefreshToken({
        state: {
          refresh_token: user.refresh_token,
          id_token: user.id_token,
          session_state: user.session_state,
          scope: user.scope,
          profile: user.profile,
          data: user.state,
        },
      });
      return userOf(response);
    },
    async createSignoutUrl() {
      const request = await client.createSignoutRequest({
        client_id: config.client_id,
        post_logout_redirect_uri: config.post_logout_redirect_uri,
      });
      return request.url;
    },
    loadUser() {
      const text = window.localStorage.getItem(key);
      if (!text) return null;
      try {
        return User.fromStorageString(text);
      } catch {
        return null;
      }
    },
    storeUser(user) {
      window.localStorage.setItem(key, user.toStorageString());
    },
    removeUser() {
      window.localStorage.removeItem(key);
    },
  };
}
