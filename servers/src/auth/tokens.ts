// Access tokens of the local servers. The accounts server (accounts/) is their only issuer: it signs JWT
// access tokens for the API with the key pair held here, and the API checks every bearer token against
// the same key, issuer and audience. The key comes from the setting LMF_ACCOUNTS_SIGNING_KEY (a private
// RSA JWK as JSON) or is made at start and never stored.
import { exportJWK, generateKeyPair, importJWK, jwtVerify, type CryptoKey, type JWK } from 'jose';

export interface TokenUser {
  id: string;
  email: string;
  firstName: string;
  lastName: string;
  role: string;
  institution: string;
  permissions: string[];
  userScope?: string;
  userScopeParams?: unknown;
}

/** What the page reads from an access token, beside the registered claims. */
export interface AccessClaims extends Omit<TokenUser, 'id'> {
  sub: string;
  userId: string;
  clientId: string;
  scope: string;
  exp: number;
  iat: number;
}

/** The audience (resource server) of every access token the accounts server issues for the API. */
export const API_AUDIENCE = 'lumenleaf-api';
/** The resource indicator the accounts server uses for the API when a client names none. */
export const API_RESOURCE = 'urn:lumenleaf:api';

const ALGORITHM = 'RS256';

/** The claims an access token for `user` carries beside the registered ones. */
export function accessTokenClaims(user: TokenUser, clientId: string): Omit<AccessClaims, 'sub' | 'scope' | 'exp' | 'iat'> {
  const { id, userScopeParams, userScope, ...claims } = user;
  return {
    ...claims,
    userId: id,
    clientId,
    ...(userScope ? { userScope } : {}),
    ...(userScopeParams ? { userScopeParams } : {}),
  };
}

export class TokenAuthority {
  private constructor(
    private readonly signingJwk: JWK,
    private readonly publicKey: CryptoKey,
    readonly issuer: string,
    readonly audience: string,
  ) {}

  /** `signingKey`: a private RSA JWK; a new key pair when absent. */
  static async create(issuer: string, signingKey?: JWK): Promise<TokenAuthority> {
    let jwk: JWK;
    if (signingKey) {
      if (signingKey.kty !== 'RSA' || !signingKey.d) throw new Error('The accounts signing key must be a private RSA JWK');
      jwk = signingKey;
    } else {
      const { privateKey } = await generateKeyPair(ALGORITHM, { extractable: true });
      jwk = await exportJWK(privateKey);
    }
    jwk = { ...jwk, alg: ALGORITHM, use: 'sig', kid: jwk.kid ?? 'local-1' };
    const { d: _d, p: _p, q: _q, dp: _dp, dq: _dq, qi: _qi, ...publicJwk } = jwk;
    const publicKey = (await importJWK(publicJwk, ALGORITHM)) as CryptoKey;
    return new TokenAuthority(jwk, publicKey, issuer, API_AUDIENCE);
  }

  /** The private key set the accounts server signs with. */
  signingKeys(): { keys: JWK[] } {
    return { keys: [{ ...this.signingJwk }] };
  }

  /** The token's claims when its signature, issuer, audience and lifetime hold; undefined otherwise. */
  async verify(token: string): Promise<AccessClaims | undefined> {
    try {
      const { payload } = await jwtVerify(token, this.publicKey, { issuer: this.issuer, audience: this.audience });
      return payload as unknown as AccessClaims;
    } catch {
      return undefined;
    }
  }
}
