// Put in front of every service: reads the body, logs the request, then lets a scripted answer take it.
import express, { type RequestHandler } from 'express';
import type { ControlBook } from './scripts';

const readBody = express.raw({ type: () => true, limit: '200mb' });

/**
 * `secretBodies`: the service's bodies carry secrets (passwords, codes, tokens): they are neither read
 * nor logged here, and reach the service unread.
 */
export function controlLayer(service: string, book: ControlBook, options: { secretBodies?: boolean } = {}): RequestHandler[] {
  const keepRawBody: RequestHandler = (req, _res, next) => {
    req.rawBody = Buffer.isBuffer(req.body) ? req.body : undefined;
    req.body = undefined;
    next();
  };

  const scripted: RequestHandler = (req, res, next) => {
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
