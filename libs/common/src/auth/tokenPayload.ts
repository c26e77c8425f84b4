// The access token as the page reads it: its payload decoded (the signature is the API's to check, not
// the page's), the claims every screen relies on, and the signed-in user record built from them.
import { codec, z, type TypeOf } from '@lumenleaf/data';
import { recordError } from '../telemetry/errorReporting';

export const USER_ROLES = ['Admin', 'ResellerAdmin', 'SchoolAdmin', 'Teacher', 'Student'] as const;
export type UserRole = (typeof USER_ROLES)[number];

/** The access token's payload: the claims it must carry, and the optional ones the page reads. */
export const jwtPayload = codec(
  'jwtPayload',
  z.looseObject({
    userId: z.string(),
    institution: z.string(),
    email: z.string(),
    role: z.enum(USER_ROLES),
    clientId: z.string(),
    exp: z.number(),
    iat: z.number(),
    userScope: z.string().optional(),
    userScopeParams: z
      .looseObject({
        U_Publisher_Author: z.object({ publishers: z.array(z.string()) }).optional(),
        U_PopulateSchoolClouds: z.unknown().optional(),
      })
      .optional(),
    aud: z.union([z.string(), z.array(z.string())]).optional(),
  }),
);
export type JwtPayload = TypeOf<typeof jwtPayload>;

/** The signed-in user as screens see it: every claim of the access token, the raw token and `id` (= `sub`). */
export interface AuthContextUser extends JwtPayload {
  accessToken: string;
  id: string;
  sub: string;
  firstName?: string;
  lastName?: string;
  /** App-module names the user may use. */
  permissions?: string[];
  reseller?: string;
  scope?: string;
}

function base64UrlDecode(text: string): string {
  const base64 = text.replace(/-/g, '+').replace(/_/g, '/').padEnd(Math.ceil(text.length / 4) * 4, '=');
  const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
  return new TextDecoder().decode(bytes);
}

/** The token's payload from its base64url JSON, or null (the error reported) when it cannot be read. */
export function decodeJwt(token: string): Record<string, unknown> | null {
  try {
    const part = token.split('.')[1];
    if (part === undefined) throw new Error('An access token has three parts');
    const payload: unknown = JSON.parse(base64UrlDecode(part));
    if (payload === null || typeof payload !== 'object' || Array.isArray(payload)) throw new Error('The token payload is not an object');
    return payload as Record<string, unknown>;
  } catch (error) {
    recordError(error);
    return null;
  }
}

const KNOWN_USER_SCOPES = new Set(['U_Publisher_Author', 'U_PopulateSchoolClouds']);

/** The payload's user scopes the page knows, from `userScope` split on single spaces. */
export function getUserScopes(payload: { userScope?: string } | null | undefined): string[] {
  return (payload?.userScope ?? '').split(' ').filter((scope) => KNOWN_USER_SCOPES.has(scope));
}

/** The signed-in user record of an access token, or null (the error reported) when the token does not carry one. */
export function authContextUserOf(accessToken: string): AuthContextUser | null {
  const payload = decodeJwt(accessToken);
  if (!payload) return null;
  const decoded = jwtPayload.decode(payload);
  if (!decoded.ok) {
    recordError(new Error(`The access token lacks the claims the page reads: ${decoded.errors.join('; ')}`));
    return null;
  }
  return { ...(payload as Record<string, unknown>), ...decoded.value, accessToken, id: String(payload.sub), sub: String(payload.sub) };
}
