// A receiver of uploads for tests and benchmarks: an HTTP server that takes a multipart/form-data
// body whose last part is a file as it streams in, and keeps, for each request, the file's length
// and SHA-256 (and those of the whole body), holding only a few hundred bytes of it at any time.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';

// The file's bytes lie between the end of the file part's head and the body's last boundary.
function fileHasher(boundary) {
  const tail = Buffer.from(`\r\n--${boundary}--\r\n`);
  const file = createHash('sha256');
  let head = Buffer.alloc(0);
  let inFile = false;
  let held = Buffer.alloc(0);
  let length = 0;
  const take = (bytes) => {
    // Everything but the last tail's length is surely file; the rest waits for more or the end.
    held = Buffer.concat([held, bytes]);
    if (held.length > tail.length) {
      const sure = held.subarray(0, held.length - tail.length);
      file.update(sure);
      length += sure.length;
      held = Buffer.from(held.subarray(held.length - tail.length));
    }
  };
  return {
    update(chunk) {
      if (inFile) return take(chunk);
      head = Buffer.concat([head, chunk]);
      const named = head.indexOf('; filename="');
      const end = named < 0 ? -1 : head.indexOf('\r\n\r\n', named);
      if (end < 0) return undefined;
      inFile = true;
      const rest = head.subarray(end + 4);
      head = head.subarray(0, end);
      return take(rest);
    },
    end() {
      if (!inFile || !held.equals(tail)) return { fileLength: null, fileSha256: null };
      return { fileLength: length, fileSha256: file.digest('hex') };
    },
  };
}

/** Listens on every loopback address; `received` holds one record a request, in order. */
export async function startUploadSink() {
  const received = [];
  const server = createServer((request, response) => {
    const whole = createHash('sha256');
    const type = request.headers['content-type'] ?? '';
    const boundary = /^multipart\/form-data; boundary=(.+)$/.exec(type)?.[1];
    const file = boundary ? fileHasher(boundary) : null;
    let length = 0;
    request.on('data', (chunk) => {
      whole.update(chunk);
      length += chunk.length;
      file?.update(chunk);
    });
    request.on('end', () => {
      const record = { method: request.method, path: request.url, type, length, sha256: whole.digest('hex'), ...file?.end() };
      received.push(record);
      // No connection is kept for later: a proxy that reuses one just as this server closes it for
      // idling resets the next upload.
      response.writeHead(200, { 'Content-Type': 'application/json', Connection: 'close' });
      response.end(JSON.stringify(record));
    });
  });
  // Both loopback addresses, so a proxy that resolves localhost either way reaches it.
  await new Promise((ready) => server.listen(0, '::', ready));
  const { port } = server.address();
  return { port, url: `http://localhost:${port}`, received, close: () => new Promise((done) => server.close(done)) };
}
