import type { RequestHandler } from 'express';
import type { AccessClaims, TokenAuthority } from '../auth/tokens';
import { sendError } from './envelope';

declare module 'express-serve-static-core' {
  interface Request {
    /** The claims of the request's valid bearer token. */
    claims?: AccessClaims;
  }
}

/** Refuses every request without a valid bearer token with 401 and the envelope. */
export function requireBearerToken(tokens: TokenAuthority): RequestHandler {
  return (req, res, next) => {
    const header = req.headers.authorization ?? '';
    const match = /^Bearer\s+(\S+)$/i.exec(header);
    if (!match) return sendError(res, 401, 'Missing bearer token');
    tokens.verify(match[1]!).then(
      (claims) => {
        if (!claims) return sendError(res, 401, 'Invalid or expired token');
        req.claims = claims;
        next();
      },
      next,
    );
  };
}
