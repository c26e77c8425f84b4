// Answers for testing HTTP clients against the content service (the shell's platform and direct
// clients, their downloads and benchmarks), under /test:
//   GET /test/file/N[?length=no]       N bytes of a fixed pattern (byte i is i % 251), with or without Content-Length
//   GET /test/slow/N[?chunk=C&delay=MS] the same bytes, C at a time (1024) every MS milliseconds (50)
//   GET /test/drop/N                   announces N bytes, sends the first half and drops the connection
//   ANY /test/status/CODE              that status with the body "status CODE" (none for 204 and 304)
//   GET /test/cookies                  two Set-Cookie headers, body "ok"
//   ANY /test/echo                     the request as JSON: method, path, header pairs as sent, body_b64
//   ANY /test/refuse/SCHEME            401 with "WWW-Authenticate: SCHEME" every time; the JSON body counts
//                                      the requests for this URL and shows the Authorization they carried
//   ANY /test/redirect?to=URL          302 to URL
//   GET /test/attachment?name=NAME     "attached" as an attachment named NAME (attachment.txt)
//   GET /test/saving-page?name=NAME    a page whose script saves a file NAME of its own making (a blob:
//                                      address of this origin) and says so to its parent frame
// Answers are written with Node's own calls so that no middleware adds or reorders a header.
import express, { type Request, type Response } from 'express';
import { setTimeout as sleep } from 'node:timers/promises';

const PERIOD = 251;
// About 1 MiB of whole periods: any piece of the stream up to this size is one slice of it.
const pattern = Buffer.alloc(PERIOD * 4177);
for (let i = 0; i < pattern.length; i++) pattern[i] = i % PERIOD;

const MAX_SIZE = 2 ** 40;

function sizeParam(text: string | undefined): number | undefined {
  if (!text || !/^\d{1,13}$/.test(text)) return undefined;
  const size = Number(text);
  return size <= MAX_SIZE ? size : undefined;
}

function wholeParam(value: unknown, fallback: number): number {
  return typeof value === 'string' && /^\d{1,9}$/.test(value) ? Number(value) : fallback;
}

function sendText(res: Response, status: number, text: string, type = 'text/plain'): void {
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

/** Writes bytes [0, size) of the pattern in pieces, waiting for the socket to drain; stops when it closes. */
async function sendPattern(res: Response, size: number, piece = pattern.length, delayMs = 0): Promise<void> {
  for (let sent = 0; sent < size && !res.destroyed; ) {
    const n = Math.min(piece, size - sent, pattern.length - PERIOD);
    const offset = sent % PERIOD;
    sent += n;
    if (!res.write(pattern.subarray(offset, offset + n))) {
      await new Promise((resolve) => {
        res.once('drain', resolve);
        res.once('close', resolve);
      });
    }
    if (delayMs > 0) await sleep(delayMs);
  }
}

function sized(handler: (req: Request, res: Response, size: number) => Promise<void>) {
  return async (req: Request, res: Response) => {
    const size = sizeParam(req.params.size as string);
    if (size === undefined) return sendText(res, 400, 'The size must be a whole number of bytes');
    try {
      await handler(req, res, size);
    } catch {
      req.socket.destroy();
    }
  };
}

export function testEndpoints(): express.Router {
  const app = express.Router();
  const refusals = new Map<string, number>();

  app.get(
    '/file/:size',
    sized(async (req, res, size) => {
      const headers: Record<string, string | number> = { 'Content-Type': 'application/octet-stream' };
      if (req.query.length !== 'no') headers['Content-Length'] = size;
      res.writeHead(200, headers);
      await sendPattern(res, size);
      res.end();
    }),
  );

  app.get(
    '/slow/:size',
    sized(async (req, res, size) => {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': size });
      await sendPattern(res, size, Math.max(1, wholeParam(req.query.chunk, 1024)), wholeParam(req.query.delay, 50));
      res.end();
    }),
  );

  app.get(
    '/drop/:size',
    sized(async (req, res, size) => {
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': size });
      await sendPattern(res, Math.floor(size / 2));
      // A moment for the sent half to leave before the connection goes.
      await sleep(50);
      req.socket.destroy();
    }),
  );

  app.all('/status/:code', (req, res) => {
    const code = Number(req.params.code);
    if (!/^\d{3}$/.test(req.params.code) || code < 200 || code > 599) {
      return sendText(res, 400, 'The status must be from 200 to 599');
    }
    if (code === 204 || code === 304) return void res.writeHead(code).end();
    sendText(res, code, `status ${code}`);
  });

  app.get('/cookies', (_req, res) => {
    res.writeHead(200, [
      ['Set-Cookie', 'a=1; Path=/'],
      ['Set-Cookie', 'b=2; Path=/'],
      ['Content-Type', 'text/plain'],
      ['Content-Length', '2'],
    ]);
    res.end('ok');
  });

  app.all('/echo', (req, res) => {
    const headers: [string, string][] = [];
    for (let i = 0; i < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i]!, req.rawHeaders[i + 1]!]);
    const body = (req.rawBody ?? Buffer.alloc(0)).toString('base64');
    sendText(res, 200, JSON.stringify({ method: req.method, path: req.originalUrl, headers, body_b64: body }), 'application/json');
  });

  app.all('/refuse/:scheme', (req, res) => {
    const count = (refusals.get(req.originalUrl) ?? 0) + 1;
    refusals.set(req.originalUrl, count);
    const body = JSON.stringify({ request: count, authorization: req.headers.authorization ?? null });
    res.writeHead(401, {
      'WWW-Authenticate': req.params.scheme,
      'Content-Type': 'application/json',
      'Content-Length': Buffer.byteLength(body),
    });
    res.end(body);
  });

  app.all('/redirect', (req, res) => {
    const to = req.query.to;
    if (typeof to !== 'string' || to === '') return sendText(res, 400, 'Name the target with ?to=');
    res.writeHead(302, { Location: to, 'Content-Length': 0 });
    res.end();
  });

  app.get('/attachment', (req, res) => {
    const name = typeof req.query.name === 'string' && req.query.name !== '' ? req.query.name : 'attachment.txt';
    res.writeHead(200, {
      'Content-Type': 'application/octet-stream',
      'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(name)}`,
      'Content-Length': 8,
    });
    res.end('attached');
  });

  app.get('/saving-page', (req, res) => {
    const name = typeof req.query.name === 'string' && req.query.name !== '' ? req.query.name : 'made-here.txt';
    const script = `const link = document.createElement('a');
link.href = URL.createObjectURL(new Blob(['made by a frame']));
link.download = ${JSON.stringify(name).replace(/</g, '\\u003c')};
document.body.append(link);
link.click();
parent.postMessage({ saved: link.href }, '*');`;
    sendText(res, 200, `<!doctype html><html><body><script>${script}</script></body></html>`, 'text/html');
  });

  return app;
}
