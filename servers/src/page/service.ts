// Serves the built page (apps/reader-wrapper/dist) for a browser, as `make serve` does at
// http://localhost:4200. Its index.html hands the page the addresses of the running servers
// (`window.__LMF_SETTINGS__`), so a page built once works against servers on any ports.
import express from 'express';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { ServiceSetup } from '../services';

function settingsScript(urls: Record<string, string>): string {
  const settings = { API_ORIGIN: urls.api, CONTENT_ORIGIN: urls.content, ACCOUNTS_AUTHORITY: urls.accounts };
  // "<" is escaped so no value can close the script element. Values a test set before the page's
  // scripts run (Playwright's init scripts) win over the servers' own.
  const json = JSON.stringify(settings).replace(/</g, '\\u003c');
  return `<script>window.__LMF_SETTINGS__ = Object.assign(${json}, window.__LMF_SETTINGS__);</script>`;
}

export const pageService: ServiceSetup = {
  name: 'page',
  defaultPort: 4200,
  enabled: ({ pageDir }) => pageDir !== undefined,
  create({ pageDir, urls }) {
    const dir = pageDir!;
    const index = () => readFileSync(join(dir, 'index.html'), 'utf8').replace('<head>', `<head>${settingsScript(urls)}`);
    const app = express.Router();
    app.get(['/', '/index.html'], (_req, res) => res.type('html').send(index()));
    app.use(express.static(dir, { index: false }));
    // Routes of the single-page application all answer with the page.
    app.get(/.*/, (req, res, next) => (req.accepts('html') ? res.type('html').send(index()) : next()));
    return app;
  },
};
