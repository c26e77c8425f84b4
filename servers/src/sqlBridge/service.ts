// The shell double's SQL bridge over HTTP, for pages tested in a browser outside the shell: the page's
// double forwards its `plugin:sql|...` commands here (see pageAnswers.ts) and they run on real SQLite.
//   POST /sql/SPACE/COMMAND  {args}  → 200 {result} | 400 the failure text
// Each SPACE (a test's own name) is a folder of its own under the service's folder, so tests in
// parallel never share a database, and a page that reloads in the same space finds its data again.
// Tests only: it runs when the servers are given a folder for it.
import express from 'express';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { jsonBody } from '../http/body';
import { corsFor } from '../http/origins';
import type { ServiceSetup } from '../services';
import { failureText, SQL_COMMANDS, SqlBridge } from './sqlBridge';

const SPACE = /^[A-Za-z0-9_-]{1,64}$/;

export const sqlBridgeService: ServiceSetup = {
  name: 'sql',
  defaultPort: 4311,
  enabled: ({ sqlFolder }) => sqlFolder !== undefined,
  create({ sqlFolder, allowedOrigins }) {
    const bridges = new Map<string, SqlBridge>();
    const bridgeOf = (space: string) => {
      let bridge = bridges.get(space);
      if (!bridge) {
        const folder = join(sqlFolder!, space);
        mkdirSync(folder, { recursive: true });
        bridges.set(space, (bridge = new SqlBridge(folder)));
      }
      return bridge;
    };
    const app = express.Router();
    app.use(corsFor(allowedOrigins));
    app.post('/sql/:space/:command', (req, res) => {
      const { space, command } = req.params;
      if (!SPACE.test(space) || !(SQL_COMMANDS as readonly string[]).includes(command)) {
        return res.status(404).type('text').send(`Command plugin:sql|${command} not found`);
      }
      try {
        const args = jsonBody<Record<string, unknown>>(req) ?? {};
        res.json({ result: bridgeOf(space).command(command, args) ?? null });
      } catch (error) {
        res.status(400).type('text').send(failureText(error));
      }
    });
    return app;
  },
};
