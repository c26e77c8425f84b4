// The HTTP and HTTPS origin the client's integration tests talk to, on loopback only.
// node origin.mjs --http PORT [--https PORT --cert FILE --key FILE] [--dir DIR]
//
//   /file/N[?length=no]    N bytes of a fixed pattern (byte i is i % 251), with or without Content-Length
//   /slow/N?chunk=C&delay=MS  the same N bytes, C bytes every MS milliseconds
//   /drop/N                announces N bytes, sends half of them and drops the connection
//   /status/CODE           that status with a short text body
//   /cookies               two Set-Cookie headers
//   /echo                  the request as JSON: method, path, raw header pairs, body in base64
//   /refuse/SCHEME         401 with "WWW-Authenticate: SCHEME" every time; the body counts the requests
//   /redirect?to=URL       302 to URL
//   /proxy.pac             DIR/proxy.pac
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith('--') ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []),
);

const pattern = Buffer.alloc(251 * 261);
for (let i = 0; i < pattern.length; i++) pattern[i] = i % 251;

// Writes `size` pattern bytes, `chunk` at a time, honouring back-pressure; resolves when done.
async function sendPattern(res, size, chunk = pattern.length, delay = 0) {
  let sent = 0;
  while (sent < size) {
    const n = Math.min(chunk, size - sent);
    const offset = sent % 251;
    const piece = n + offset <= pattern.length ? pattern.subarray(offset, offset + n) : Buffer.from(Array.from({ length: n }, (_, k) => (sent + k) % 251));
    sent += n;
    if (!res.write(piece)) await new Promise((resolve) => res.once('drain', resolve));
    if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
  }
}

const refusals = new Map();

async function handle(req, res) {
  const url = new URL(req.url, 'http://origin');
  const parts = url.pathname.split('/').filter(Boolean);
  const [route, param] = parts;
  const size = Number(param);

  if (route === 'file') {
    const headers = { 'Content-Type': 'application/octet-stream' };
    if (url.searchParams.get('length') !== 'no') headers['Content-Length'] = size;
    res.writeHead(200, headers);
    await sendPattern(res, size);
    return res.end();
  }
  if (route === 'slow') {
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': size });
    await sendPattern(res, size, Number(url.searchParams.get('chunk') ?? 1024), Number(url.searchParams.get('delay') ?? 50));
    return res.end();
  }
  if (route === 'drop') {
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': size });
    await sendPattern(res, Math.floor(size / 2));
    return setTimeout(() => req.socket.destroy(), 50);
  }
  if (route === 'status') {
    if (size === 204 || size === 304) return res.writeHead(size).end();
    const body = `status ${param}`;
    res.writeHead(size, { 'Content-Type': 'text/plain', 'Content-Length': Buffer.byteLength(body) });
    return res.end(body);
  }
  if (route === 'cookies') {
    res.writeHead(200, [['Set-Cookie', 'a=1; Path=/'], ['Set-Cookie', 'b=2; Path=/'], ['Content-Type', 'text/plain'], ['Content-Length', '2']]);
    return res.end('ok');
  }
  if (route === 'echo') {
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    const headers = [];
    for (let i = 0; i < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    const body = JSON.stringify({ method: req.method, path: req.url, headers, body_b64: Buffer.concat(chunks).toString('base64') });
    res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) });
    return res.end(body);
  }
  if (route === 'refuse') {
    const count = (refusals.get(req.url) ?? 0) + 1;
    refusals.set(req.url, count);
    const body = JSON.stringify({ request: count, authorization: req.headers.authorization ?? null });
    res.writeHead(401, { 'WWW-Authenticate': param, 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) });
    return res.end(body);
  }
  if (route === 'redirect') {
    res.writeHead(302, { Location: url.searchParams.get('to'), 'Content-Length': 0 });
    return res.end();
  }
  if (route === 'proxy.pac') {
    const body = fs.readFileSync(path.join(args.dir, 'proxy.pac'));
    res.writeHead(200, { 'Content-Type': 'application/x-ns-proxy-autoconfig', 'Content-Length': body.length });
    return res.end(body);
  }
  res.writeHead(404, { 'Content-Type': 'text/plain', 'Content-Length': 9 });
  res.end('not found');
}

const serve = (req, res) => handle(req, res).catch(() => req.socket.destroy());
const listening = [];
listening.push(new Promise((resolve) => http.createServer(serve).listen(Number(args.http), '127.0.0.1', resolve)));
if (args.https) {
  const options = { cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key) };
  listening.push(new Promise((resolve) => https.createServer(options, serve).listen(Number(args.https), '127.0.0.1', resolve)));
}
await Promise.all(listening);
console.log('ready');
