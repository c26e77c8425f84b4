// The accounts service: the OpenID Connect provider with its sign-in screens, on localhost:4302 for
// `make run` (the page's default authority) or a free port in tests.
import express, { type RequestHandler } from 'express';
import { Collection } from '../db/collections';
import type { DemoUser } from '../db/seed';
import { corsFor } from '../http/origins';
import type { ServiceSetup } from '../services';
import { interactionRoutes } from './interactions';
import { createProvider, userInfoClaims } from './provider';

/** The dev server's and `make serve`'s page origin, beside the page service of a test run. */
const FIXED_PAGE_ORIGIN = 'http://localhost:4200';

export const accountsService: ServiceSetup = {
  name: 'accounts',
  defaultPort: 4302,
  // Passwords, codes and refresh tokens: kept out of the request log, and read by the provider itself.
  secretBodies: true,
  create({ db, tokens, urls, accounts, allowedOrigins }) {
    const users = new Collection<DemoUser>(db, 'users');
    const pageOrigins = [...new Set([FIXED_PAGE_ORIGIN, ...(urls.page ? [urls.page] : [])])];
    const provider = createProvider({ issuer: urls.accounts!, tokens, users, state: accounts, pageOrigins, allowedOrigins });
    const app = express.Router();

    // The user info of the page's own access token: its tokens are JWTs for the API, which the
    // provider's user-info endpoint refuses by their audience.
    const userinfo: RequestHandler = async (req, res, next) => {
      try {
        const match = /^Bearer\s+(\S+)$/i.exec(req.headers.authorization ?? '');
        const claims = match ? await tokens.verify(match[1]!) : undefined;
        const user = claims ? users.get(claims.sub) : undefined;
        if (!user) {
          res.set('www-authenticate', 'Bearer error="invalid_token"').status(401).json({ error: 'invalid_token' });
          return;
        }
        res.set('cache-control', 'no-store').json(userInfoClaims(user));
      } catch (error) {
        next(error);
      }
    };
    app.use('/userinfo', corsFor(allowedOrigins));
    app.get('/userinfo', userinfo);
    app.post('/userinfo', userinfo);

    app.use(interactionRoutes(provider, users, accounts.settings));

    app.use(provider.callback());
    return app;
  },
};
