// The content-resource service: the sample files with byte ranges (206, Content-Range, 416), validators
// and CORS for the page, the reader's test books under /fixtures, and the answers HTTP clients are tested
// against under /test. It runs on localhost:4300 for `make run`, the host the page's file cache knows, and
// also over https when the servers are given a certificate.
import express from 'express';
import { corsFor } from '../http/origins';
import type { ServiceSetup } from '../services';
import { fixtureWriter } from './fixtures';
import { largeLibraryCovers } from './largeLibraryCovers';
import { testEndpoints } from './testEndpoints';

export const contentService: ServiceSetup = {
  name: 'content',
  defaultPort: 4300,
  tls: true,
  create({ contentDir, allowedOrigins }) {
    const app = express.Router();
    // The HTTP clients' test answers carry exactly the headers their tests name, nothing added.
    app.use('/test', testEndpoints());
    // Files of other people's making are served here: a browser must take each for its stated type only.
    app.use((_req, res, next) => {
      res.set('X-Content-Type-Options', 'nosniff');
      next();
    });
    app.use(corsFor(allowedOrigins));
    app.use(fixtureWriter(contentDir));
    app.use(largeLibraryCovers());
    app.use(express.static(contentDir, { acceptRanges: true, etag: true, lastModified: true, fallthrough: true, index: false }));
    app.use((_req, res) => res.status(404).type('text/plain').send('Not found'));
    return app;
  },
};
