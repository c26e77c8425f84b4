// The content-resource service: the sample files with byte ranges (206, Content-Range, 416), validators
// and CORS for the page. It runs on localhost:4300 for `make run`, the host the page's file cache knows.
import express from 'express';
import { corsFor } from '../http/origins';
import type { ServiceSetup } from '../services';

export const contentService: ServiceSetup = {
  name: 'content',
  defaultPort: 4300,
  create({ contentDir, allowedOrigins }) {
    const app = express.Router();
    app.use(corsFor(allowedOrigins));
    app.use(express.static(contentDir, { acceptRanges: true, etag: true, lastModified: true, fallthrough: true, index: false }));
    app.use((_req, res) => res.status(404).type('text/plain').send('Not found'));
    return app;
  },
};
