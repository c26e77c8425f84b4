// Serves the built page (apps/reader-wrapper/dist) for a browser, as `make serve` does at
// http://localhost:4200, under the program's script policy. Its index.html hands the page the
// addresses of the running servers (`window.__LMF_SETTINGS__`) in a script file of this origin, the
// only kind the policy lets run, so a page built once works against servers on any ports.
import express, { type Response } from 'express';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { ServiceSetup } from '../services';

/** The policy the shell sends with its HTML pages: only the page's own script files run. */
const SCRIPT_POLICY = "script-src 'self'";
const SETTINGS_PATH = '/lmf-settings.js';

function settingsScript(urls: Record<string, string>): string {
  const settings = {
    API_ORIGIN: urls.api,
    CONTENT_ORIGIN: urls.content,
    ACCOUNTS_AUTHORITY: urls.accounts,
    FEEDBACK_URL: `${urls.control}/add-feedback`,
    // Its own origin, whose embed page plays YouTube for the page.
    WEBAPP_ORIGIN: urls.page,
  };
  // Values a test set before the page's scripts run (Playwright's init scripts) win over the servers' own.
  return `window.__LMF_SETTINGS__ = Object.assign(${JSON.stringify(settings)}, window.__LMF_SETTINGS__);\n`;
}

function withPolicy(res: Response): Response {
  return res.set('Content-Security-Policy', SCRIPT_POLICY);
}

export const pageService: ServiceSetup = {
  name: 'page',
  defaultPort: 4200,
  enabled: ({ pageDir }) => pageDir !== undefined,
  create({ pageDir, urls }) {
    const dir = pageDir!;
    // A classic script at the top of the head runs before the page's module scripts.
    const index = () => readFileSync(join(dir, 'index.html'), 'utf8').replace('<head>', `<head><script src="${SETTINGS_PATH}"></script>`);
    const app = express.Router();
    app.get(SETTINGS_PATH, (_req, res) => res.type('text/javascript').set('Cache-Control', 'no-store').send(settingsScript(urls)));
    app.get(['/', '/index.html'], (_req, res) => withPolicy(res).type('html').send(index()));
    app.use(
      express.static(dir, {
        index: false,
        setHeaders: (res, path) => {
          if (path.endsWith('.html')) withPolicy(res);
        },
      }),
    );
    // Routes of the single-page application all answer with the page.
    app.get(/.*/, (req, res, next) => (req.accepts('html') ? withPolicy(res).type('html').send(index()) : next()));
    return app;
  },
};
