// The accounts server's interaction screens: the sign-in form for the demo users, and the consent, which
// is granted at once (every client here is the product's own).
import { createHash, timingSafeEqual } from 'node:crypto';
import express, { type Request, type Response, type NextFunction } from 'express';
import type Provider from 'oidc-provider';
import type { Collection } from '../db/collections';
import type { DemoUser } from '../db/seed';
import { BRAND_NAMES, brandOfClient } from './clients';
import { loginPage } from './pages';
import type { AccountsSettings } from './settings';

const digest = (text: string) => createHash('sha256').update(text, 'utf8').digest();

/** The demo user with this email and password; compared in constant time. */
export function checkCredentials(users: Collection<DemoUser>, settings: AccountsSettings, email: string, password: string) {
  const passwordMatches = timingSafeEqual(digest(password), digest(settings.demoPassword));
  const user = users.all('email = lower(?)', email.trim())[0];
  return passwordMatches && user ? user : undefined;
}

const readForm = express.urlencoded({ extended: false, limit: '16kb' });

function field(req: Request, name: string): string {
  const value = (req.body as Record<string, unknown> | undefined)?.[name];
  return typeof value === 'string' ? value : '';
}

export function interactionRoutes(provider: Provider, users: Collection<DemoUser>, settings: AccountsSettings) {
  const router = express.Router();
  // The screens must never be cached or framed by another site.
  router.use('/interaction', (_req, res, next) => {
    res.set({ 'cache-control': 'no-store', 'x-frame-options': 'DENY', 'content-security-policy': "frame-ancestors 'none'" });
    next();
  });

  const brandOf = (clientId: unknown) => BRAND_NAMES[brandOfClient(typeof clientId === 'string' ? clientId : undefined, settings)];

  router.get('/interaction/:uid', async (req: Request, res: Response, next: NextFunction) => {
    try {
      const details = await provider.interactionDetails(req, res);
      if (details.prompt.name === 'login') {
        res.type('html').send(loginPage({ brand: brandOf(details.params.client_id), action: `/interaction/${details.uid}/login` }));
        return;
      }
      const { missingOIDCScope, missingOIDCClaims, missingResourceScopes } = details.prompt.details as {
        missingOIDCScope?: string[];
        missingOIDCClaims?: string[];
        missingResourceScopes?: Record<string, string[]>;
      };
      const grant = details.grantId
        ? await provider.Grant.find(details.grantId)
        : new provider.Grant({ accountId: details.session!.accountId, clientId: details.params.client_id as string });
      if (!grant) throw new Error('The grant of this sign-in is gone');
      if (missingOIDCScope) grant.addOIDCScope(missingOIDCScope.join(' '));
      if (missingOIDCClaims) grant.addOIDCClaims(missingOIDCClaims);
      for (const [resource, scopes] of Object.entries(missingResourceScopes ?? {})) grant.addResourceScope(resource, scopes.join(' '));
      const grantId = await grant.save();
      await provider.interactionFinished(req, res, { consent: { grantId } }, { mergeWithLastSubmission: true });
    } catch (error) {
      next(error);
    }
  });

  router.post('/interaction/:uid/login', readForm, async (req: Request, res: Response, next: NextFunction) => {
    try {
      const details = await provider.interactionDetails(req, res);
      const email = field(req, 'email');
      const user = checkCredentials(users, settings, email, field(req, 'password'));
      if (!user) {
        res
          .status(401)
          .type('html')
          .send(
            loginPage({
              brand: brandOf(details.params.client_id),
              action: `/interaction/${details.uid}/login`,
              email,
              error: 'The email or password is not right.',
            }),
          );
        return;
      }
      await provider.interactionFinished(req, res, { login: { accountId: user.id } }, { mergeWithLastSubmission: false });
    } catch (error) {
      next(error);
    }
  });

  return router;
}
