// Put in front of every service: reads the body, logs the request, then lets a scripted answer take it.
import express, { type RequestHandler } from 'express';
import { allowedOrigin } from '../http/origins';
import type { ControlBook } from './scripts';

const readBody = express.raw({ type: () => true, limit: '200mb' });

/**
 * `secretBodies`: the service's bodies carry secrets (passwords, codes, tokens): they are neither read
 * nor logged here, and reach the service unread. `allowedOrigins`: the page origins beyond loopback and
 * the shell's that may read a scripted answer from a browser.
 */
export function controlLayer(
  service: string,
  book: ControlBook,
  options: { secretBodies?: boolean; allowedOrigins?: readonly string[] } = {},
): RequestHandler[] {
  const keepRawBody: RequestHandler = (req, _res, next) => {
    req.rawBody = Buffer.isBuffer(req.body) ? req.body : undefined;
    req.body = undefined;
    next();
  };

  const scripted: RequestHandler = (req, res, next) => {
    // A browser's preflight is not the request a script means: the service's own CORS answers it.
    if (req.method === 'OPTIONS' && req.headers['access-control-request-method']) return next();
    res.once('close', book.inFlight.enter(service, req.path));
    const script = book.take(service, req.method, req.path);
    book.record({
      service,
      method: req.method,
      path: req.path,
      query: req.query as Record<string, string | string[]>,
      headers: req.headers,
      body: req.rawBody,
      ...(script ? { scripted: true } : {}),
    });
    if (!script) return next();

    const answer = () => {
      if (script.drop) {
        req.socket.destroy();
        return;
      }
      if (script.status === undefined && script.body === undefined) return next();
      res.status(script.status ?? 200);
      // A page in a browser may read a scripted answer as it could read the service's own.
      const origin = req.headers.origin;
      if (origin && allowedOrigin(origin, options.allowedOrigins ?? [])) {
        res.setHeader('Access-Control-Allow-Origin', origin);
        res.setHeader('Access-Control-Allow-Credentials', 'true');
        res.setHeader('Vary', 'Origin');
      }
      for (const [name, value] of Object.entries(script.headers ?? {})) res.setHeader(name, value);
      if (typeof script.body === 'string') res.send(script.body);
      else if (script.body === undefined) res.end();
      else res.json(script.body);
    };
    if (script.delayMs) setTimeout(answer, script.delayMs);
    else answer();
  };

  return options.secretBodies ? [scripted] : [readBody, keepRawBody, scripted];
}
