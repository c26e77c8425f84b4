// The test control endpoint, /control/...:
//   POST   /control/scripts    a ScriptedAnswer (or a list): answer, delay or drop matching requests
//   GET    /control/scripts    the scripts in force;  DELETE /control/scripts  clears them
//   GET    /control/requests   the request log (?service, ?path with a trailing *, ?method, ?since=seq)
//   DELETE /control/requests   clears the log
//   POST   /control/reset      clears scripts and log, withdraws the offered update, restores the demo data
//   GET    /control/urls       the running services' base URLs
//   POST   /control/services/NAME/stop   closes a service's port (its clients meet a refused connection)
//   POST   /control/services/NAME/start  opens it again on the same port
//   POST   /control/tokens, /control/accounts/...   the accounts server (see accounts/controlRoutes.ts)
//   PUT    /control/updates    the release the update feed offers (see updates/controlRoutes.ts)
//   GET    /control/feedback   the feedback records received, whole
//   POST   /control/dictionary {pauseMs, breakAfter}: the pause between the dictionary's chunks, and after
//          how many chunks its connection is cut (null: never); the reset restores no pause, no cut
//   GET    /control/in-flight?path=[&service=]   {now, most}: requests of the path (a trailing * as in
//          scripts) being answered now, and the most at once since the reset;  DELETE resets the most
//
// Besides, the page's feedback endpoint in development: POST /add-feedback takes a feedback record from
// the page's origins (CORS), logged and open to scripted answers like the other services' requests.
import express from 'express';
import { jsonBody } from '../http/body';
import { corsFor } from '../http/origins';
import { controlLayer } from './middleware';
import type { ScriptedAnswer } from './scripts';
import { registerAccountsControl } from '../accounts/controlRoutes';
import type { ServiceSetup } from '../services';
import { registerUpdateControl } from '../updates/controlRoutes';

export const controlService: ServiceSetup = {
  name: 'control',
  defaultPort: 4309,
  uncontrolled: true,
  create(environment) {
    const { control, urls, reset, updates } = environment;
    const app = express.Router();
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

    app.post('/control/services/:name/:action', async (req, res, next) => {
      try {
        const { name, action } = req.params;
        if (!(name in urls)) return res.status(404).json({ result: null, error: `No service ${name}` });
        if (name === 'control') return res.status(400).json({ result: null, error: 'The control service stays up' });
        if (action === 'stop') await environment.stopService(name);
        else if (action === 'start') await environment.startService(name);
        else return res.status(404).json({ result: null, error: 'A service can be stopped or started' });
        res.status(204).end();
      } catch (error) {
        next(error);
      }
    });

    app.get('/control/in-flight', (req, res) => {
      const path = typeof req.query.path === 'string' ? req.query.path : '';
      if (!path) return res.status(400).json({ result: null, error: 'Name a path' });
      res.json({ result: control.inFlight.count(path, typeof req.query.service === 'string' ? req.query.service : undefined) });
    });
    app.delete('/control/in-flight', (_req, res) => {
      control.inFlight.reset();
      res.status(204).end();
    });

    app.post('/control/dictionary', (req, res) => {
      const body = jsonBody<Record<string, unknown>>(req);
      const refusal = body && typeof body === 'object' && !Array.isArray(body) ? control.dictionary.set(body) : 'The body must be a JSON object';
      if (refusal) return res.status(400).json({ result: null, error: refusal });
      res.json({ result: control.dictionary.current });
    });

    app.get('/control/urls', (_req, res) => res.json({ result: urls }));
    app.get('/control/feedback', (_req, res) => res.json({ result: control.feedbackReceived() }));

    // Mounted by its whole path, so that the log and the scripts see it as /add-feedback.
    app.all('/add-feedback', corsFor(environment.allowedOrigins), ...controlLayer('control', control, { allowedOrigins: environment.allowedOrigins }), (req, res) => {
      if (req.method !== 'POST') return res.status(405).json({ result: null, error: 'Feedback is posted' });
      let record: unknown;
      try {
        record = jsonBody<unknown>(req);
      } catch {
        record = undefined;
      }
      if (record === null || typeof record !== 'object' || Array.isArray(record)) return res.status(400).json({ result: null, error: 'A feedback record is a JSON object' });
      control.keepFeedback(record);
      res.json({ result: { received: true } });
    });
    registerUpdateControl(app, updates);
    registerAccountsControl(app, environment);
    return app;
  },
};
