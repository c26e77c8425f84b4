// The accounts server's part of the control endpoint (demo users are named by email):
//   POST /control/tokens              {email, clientId?} → a real sign-in over HTTP: {result: tokens and ids}
//   POST /control/accounts/revoke     {email} → revokes every grant of the user: {result: {revoked}}
//   POST /control/accounts/fail-token {times, status?, error?} → the next token calls fail (default 503 server_error)
//   GET  /control/accounts/stats      ?email → {result: {refreshGrants, refreshReuse, codeGrants}}
//   PUT  /control/accounts/lifetimes  {email, accessTokenSeconds?, refreshTokenSeconds?} → that user's next tokens
import type { Router } from 'express';
import { jsonBody } from '../http/body';
import type { ServiceEnvironment } from '../services';
import { Collection } from '../db/collections';
import type { DemoUser } from '../db/seed';
import { NATIVE_CALLBACK_BASES } from './clients';
import { signInOverHttp } from './httpLogin';

export function registerAccountsControl(app: Router, environment: ServiceEnvironment): void {
  const { db, accounts, control, urls } = environment;
  const users = new Collection<DemoUser>(db, 'users');
  const userOf = (email: unknown) => (typeof email === 'string' ? users.all('email = lower(?)', email.trim())[0] : undefined);
  const noUser = { result: null, error: 'No such demo user' };

  app.post('/control/tokens', async (req, res, next) => {
    try {
      const body = jsonBody<{ email?: string; clientId?: string }>(req) ?? {};
      const user = userOf(body.email);
      if (!user) return res.status(404).json(noUser);
      const { clientIds } = accounts.settings;
      const clientId = body.clientId ?? clientIds.native;
      const base = clientId === clientIds.nuxeNative ? NATIVE_CALLBACK_BASES.nuxe : NATIVE_CALLBACK_BASES.lumenleaf;
      const tokens = await signInOverHttp({
        issuer: urls.accounts!,
        clientId,
        redirectUri: `${base}/authentication/callback`,
        credentials: { email: user.email, password: accounts.settings.demoPassword },
      });
      res.json({
        result: {
          accessToken: tokens.access_token,
          refreshToken: tokens.refresh_token,
          idToken: tokens.id_token,
          tokenType: tokens.token_type,
          expiresIn: tokens.expires_in,
          scope: tokens.scope,
          userId: user.id,
          clientId,
          authority: urls.accounts,
        },
      });
    } catch (error) {
      next(error);
    }
  });

  app.post('/control/accounts/revoke', (req, res) => {
    const user = userOf(jsonBody<{ email?: string }>(req)?.email);
    if (!user) return res.status(404).json(noUser);
    res.json({ result: { revoked: accounts.store.revokeGrantsOf(user.id) } });
  });

  app.post('/control/accounts/fail-token', (req, res) => {
    const body = jsonBody<{ times?: number; status?: number; error?: string }>(req) ?? {};
    const times = Number.isInteger(body.times) && body.times! > 0 ? body.times! : 1;
    const status = body.status ?? 503;
    control.addScript({ service: 'accounts', method: 'POST', path: '/token', times, status, body: { error: body.error ?? 'server_error' } });
    res.status(201).json({ result: { times, status } });
  });

  app.get('/control/accounts/stats', (req, res) => {
    const user = userOf(req.query.email);
    if (!user) return res.status(404).json(noUser);
    res.json({ result: accounts.statsOf(user.id) });
  });

  app.put('/control/accounts/lifetimes', (req, res) => {
    const body = jsonBody<{ email?: string; accessTokenSeconds?: number; refreshTokenSeconds?: number }>(req) ?? {};
    const user = userOf(body.email);
    if (!user) return res.status(404).json(noUser);
    const positive = (value: unknown) => value === undefined || (Number.isInteger(value) && (value as number) > 0);
    if (!positive(body.accessTokenSeconds) || !positive(body.refreshTokenSeconds)) {
      return res.status(400).json({ result: null, error: 'Lifetimes are whole numbers of seconds above 0' });
    }
    accounts.setLifetimes(user.id, { accessTokenSeconds: body.accessTokenSeconds, refreshTokenSeconds: body.refreshTokenSeconds });
    res.json({ result: accounts.lifetimesFor(user.id) });
  });

}
