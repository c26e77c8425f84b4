// The update feed on the API server: GET /api/lmf/v14/desktopUpdate answers 204 when nothing is
// published, else the published manifest; the installers are served beside it. Neither needs a
// token: the program checks before sign-in too and downloads installers without one. A token that
// is sent must be valid.
import express, { type Response, type Router } from 'express';
import { readFile } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';
import type { TokenAuthority } from '../auth/tokens';
import { sendError } from '../api/envelope';
import type { InstallerFile, UpdateReleases } from './releases';

export const FEED_PATH = '/api/lmf/v14/desktopUpdate';

async function installerBytes(file: InstallerFile): Promise<Buffer> {
  return file.path !== undefined ? readFile(file.path) : Buffer.from(file.base64 ?? '', 'base64');
}

async function sendInstaller(res: Response, file: InstallerFile, bytes: Buffer): Promise<void> {
  const { pieceBytes = bytes.length || 1, pauseMs = 0, announceLength = true } = file.delivery ?? {};
  res.status(200).type('application/octet-stream');
  if (announceLength) res.setHeader('Content-Length', String(bytes.length));
  res.flushHeaders();
  for (let at = 0; at < bytes.length && !res.destroyed; at += pieceBytes) {
    if (!res.write(bytes.subarray(at, at + pieceBytes))) await new Promise((done) => res.once('drain', done));
    if (pauseMs > 0) await sleep(pauseMs);
  }
  res.end();
}

export function updateFeedRouter(releases: UpdateReleases, tokens: TokenAuthority): Router {
  const app = express.Router();

  app.get(FEED_PATH, async (req, res, next) => {
    try {
      const header = req.headers.authorization;
      if (header !== undefined) {
        const token = /^Bearer\s+(\S+)$/i.exec(header)?.[1];
        if (!token || !(await tokens.verify(token))) return sendError(res, 401, 'Invalid or expired token');
      }
      const release = releases.current();
      if (!release) return res.status(204).end();
      if (release.manifestText !== undefined) return res.status(200).type('application/json').send(release.manifestText);
      res.status(200).json(release.manifest);
    } catch (error) {
      next(error);
    }
  });

  app.get(`${FEED_PATH}/installers/:name`, async (req, res, next) => {
    try {
      const file = releases.installer(req.params.name);
      if (!file) return res.status(404).type('text/plain').send('No such installer');
      await sendInstaller(res, file, await installerBytes(file));
    } catch (error) {
      next(error);
    }
  });

  return app;
}
