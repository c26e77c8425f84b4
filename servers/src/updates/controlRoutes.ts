// The update feed's part of the control endpoint:
//   PUT    /control/updates    publish a release (PublishedRelease); the feed offers it from now on
//   GET    /control/updates    the published release, or null
//   DELETE /control/updates    withdraw it: the feed answers 204 again
import type { Router } from 'express';
import { jsonBody } from '../http/body';
import { releaseProblem, type PublishedRelease, type UpdateReleases } from './releases';

export function registerUpdateControl(app: Router, releases: UpdateReleases): void {
  app.put('/control/updates', (req, res) => {
    const release = jsonBody<PublishedRelease>(req);
    const problem = releaseProblem(release);
    if (problem) return res.status(400).json({ result: null, error: problem });
    releases.publish(release!);
    res.status(201).json({ result: releases.current() });
  });
  app.get('/control/updates', (_req, res) => res.json({ result: releases.current() ?? null }));
  app.delete('/control/updates', (_req, res) => {
    releases.withdraw();
    res.status(204).end();
  });
}
