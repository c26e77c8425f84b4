// Access tokens of the local servers: JWTs signed with a key pair made at start (never stored), carrying
// the claims the page reads. The API checks every bearer token here; the accounts server signs with the
// same authority so that its tokens pass too (`jwks()` publishes the public key).
import { exportJWK, generateKeyPair, jwtVerify, SignJWT, type JWK, type CryptoKey } from 'jose';

export interface TokenUser {
  id: string;
  email: string;
  firstName: string;
  lastName: string;
  role: string;
  institution: string;
  permissions: string[];
  userScope?: string;
}

export interface AccessClaims extends Omit<TokenUser, 'id'> {
  sub: string;
  userId: string;
  clientId: string;
  scope: string;
}

const ALGORITHM = 'RS256';

export class TokenAuthority {
  private constructor(
    private readonly privateKey: CryptoKey,
    private readonly publicKey: CryptoKey,
    private readonly publicJwk: JWK,
    readonly issuer: string,
    readonly audience: string,
  ) {}

  static async create(issuer: string, audience = 'lumenleaf-api'): Promise<TokenAuthority> {
    const { privateKey, publicKey } = await generateKeyPair(ALGORITHM, { extractable: true });
    const jwk = { ...(await exportJWK(publicKey)), alg: ALGORITHM, use: 'sig', kid: 'local-1' };
    return new TokenAuthority(privateKey, publicKey, jwk, issuer, audience);
  }

  async issue(user: TokenUser, options: { clientId?: string; lifetimeSeconds?: number } = {}): Promise<string> {
    const { id, ...claims } = user;
    return new SignJWT({ ...claims, userId: id, clientId: options.clientId ?? 'lumenleaf-native', scope: 'openid profile email offline_access' })
      .setProtectedHeader({ alg: ALGORITHM, kid: this.publicJwk.kid })
      .setSubject(id)
      .setIssuer(this.issuer)
      .setAudience(this.audience)
      .setIssuedAt()
      .setExpirationTime(`${options.lifetimeSeconds ?? 3600}s`)
      .sign(this.privateKey);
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

  jwks(): { keys: JWK[] } {
    return { keys: [this.publicJwk] };
  }
}
