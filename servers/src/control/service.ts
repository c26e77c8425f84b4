// The test control endpoint, /control/...:
//   POST   /control/scripts    a ScriptedAnswer (or a list): answer, delay or drop matching requests
//   GET    /control/scripts    the scripts in force;  DELETE /control/scripts  clears them
//   GET    /control/requests   the request log (?service, ?path with a trailing *, ?method, ?since=seq)
//   DELETE /control/requests   clears the log
//   POST   /control/reset      clears scripts and log, withdraws the offered update, restores the demo data
//   POST   /control/tokens     {email} or {userId} of a demo user → {result: {accessToken}}
//   GET    /control/urls       the running services' base URLs
//   PUT    /control/updates    the release the update feed offers (see updates/controlRoutes.ts)
import express from 'express';
import { jsonBody } from '../http/body';
import type { ScriptedAnswer } from './scripts';
import { Collection } from '../db/collections';
import type { DemoUser } from '../db/seed';
import type { ServiceSetup } from '../services';
import { registerUpdateControl } from '../updates/controlRoutes';

export const controlService: ServiceSetup = {
  name: 'control',
  defaultPort: 4309,
  uncontrolled: true,
  create({ control, db, tokens, urls, reset, updates }) {
    const app = express.Router();
    const users = new Collection<DemoUser>(db, 'users');
    app.use('/control', express.raw({ type: () => true }), (req, _res, next) => {
      req.rawBody = Buffer.isBuffer(req.body) ? req.body : undefined;
      next();
    });

    app.post('/control/scripts', (req, res) => {
      const body = jsonBody<ScriptedAnswer | ScriptedAnswer[]>(req);
      const scripts = Array.isArray(body) ? body : body ? [body] : [];
      if (scripts.length === 0 || scripts.some((script) => typeof script?.path !== 'string')) {
        return res.status(400).json({ result: null, error: 'A script needs a path' });
      }
      for (const script of scripts) control.addScript(script);
      res.status(201).json({ result: { count: scripts.length } });
    });
    app.get('/control/scripts', (_req, res) => res.json({ result: control.listScripts() }));
    app.delete('/control/scripts', (_req, res) => {
      control.clearScripts();
      res.status(204).end();
    });

    app.get('/control/requests', (req, res) => {
      const text = (name: string) => (typeof req.query[name] === 'string' ? (req.query[name] as string) : undefined);
      const since = text('since');
      res.json({
        result: control.requests({
          service: text('service'),
          path: text('path'),
          method: text('method'),
          since: since === undefined ? undefined : Number(since),
        }),
      });
    });
    app.delete('/control/requests', (_req, res) => {
      control.clearRequests();
      res.status(204).end();
    });

    app.post('/control/reset', async (_req, res, next) => {
      try {
        await reset();
        res.status(204).end();
      } catch (error) {
        next(error);
      }
    });

    app.post('/control/tokens', async (req, res, next) => {
      try {
        const body = jsonBody<{ email?: string; userId?: string; lifetimeSeconds?: number }>(req) ?? {};
        const user = body.userId
          ? users.get(body.userId)
          : users.all('email = lower(?)', body.email ?? '')[0];
        if (!user) return res.status(404).json({ result: null, error: 'No such demo user' });
        const accessToken = await tokens.issue(user, { lifetimeSeconds: body.lifetimeSeconds });
        res.json({ result: { accessToken, userId: user.id } });
      } catch (error) {
        next(error);
      }
    });

    app.get('/control/urls', (_req, res) => res.json({ result: urls }));
    registerUpdateControl(app, updates);
    return app;
  },
};
