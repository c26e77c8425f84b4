// The uploaded files as a browser's media element and a book opener meet them: the type their bytes show
// whatever was claimed, and byte ranges the way the content service answers them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { coverEpub, docxFile, gifPicture, jpegPicture, pngPicture, twoPagePdf, wavFile, webpPicture } from '../content/fixtures/uploadFixtures';
import { demoId } from '../db/seed';
import { startServers, type LocalServers } from '../start';

let servers: LocalServers;
beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});

const ascii = (text: string) => new TextEncoder().encode(text);
const iso = (brand: string) => new Uint8Array([0, 0, 0, 24, ...ascii(`ftyp${brand}`), 0, 0, 2, 0, ...ascii('isomiso2')]);
const DOCX = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

let stored = 0;
/** A row as any upload, old or new, left it: the claim is whatever the uploader said. */
function keep(bytes: Uint8Array, claimed: string): string {
  const id = `test-upload-${++stored}-${Date.now()}`;
  servers.db
    .prepare('INSERT INTO uploads (id, owner, file_name, mime_type, file_extension, resource_type, bytes, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)')
    .run(id, demoId('user:tessa.morgan@riverbend.example'), 'file', claimed, 'x', 'Bookbytes', Buffer.from(bytes), Date.now());
  return `${servers.urls.api}/uploads/${id}/file`;
}

describe('the served type', async () => {
  const pdf = await twoPagePdf();
  it.each([
    ['a PDF', pdf, 'application/pdf', 'application/pdf'],
    ['an EPUB', coverEpub('png'), 'application/epub+zip', 'application/epub+zip'],
    ['a PNG claimed as a PDF', pngPicture(), 'application/pdf', 'image/png'],
    ['a JPEG', jpegPicture(), 'image/jpeg', 'image/jpeg'],
    ['a GIF', gifPicture(), 'image/gif', 'image/gif'],
    ['a WebP', webpPicture(), 'image/webp', 'image/webp'],
    ['a WAV', wavFile(), 'audio/wav', 'audio/wav'],
    ['an MP4', iso('isom'), 'video/mp4', 'video/mp4'],
    ['a MOV by its brand', iso('qt  '), 'video/mp4', 'video/quicktime'],
    ['an M4A by its brand', iso('M4A '), 'video/mp4', 'audio/mp4'],
    ['a WebM', new Uint8Array([0x1a, 0x45, 0xdf, 0xa3, 0x9f, 0x42, 0x86, 0x81]), 'video/webm', 'video/webm'],
    ['an MP3 with a tag', ascii('ID3\u0004\u0000rest'), 'audio/mpeg', 'audio/mpeg'],
    ['an MP3 frame', new Uint8Array([0xff, 0xfb, 0x90, 0x64, 0, 0]), 'audio/mpeg', 'audio/mpeg'],
    ['a Word document keeps its claim', docxFile(), DOCX, DOCX],
    ['a zip claimed as an EPUB that is none', docxFile(), 'application/epub+zip', 'application/octet-stream'],
    ['a page claimed as HTML', ascii('<!doctype html><script>alert(1)</script>'), 'text/html', 'application/octet-stream'],
    ['a script claimed as an image', ascii('alert(1)'), 'image/svg+xml', 'application/octet-stream'],
  ])('%s is served as %s', async (_case, bytes, claimed, served) => {
    const answer = await fetch(keep(bytes, claimed));
    expect(answer.status).toBe(200);
    expect(answer.headers.get('content-type')?.split(';')[0]).toBe(served);
    expect(answer.headers.get('x-content-type-options')).toBe('nosniff');
    expect(answer.headers.get('accept-ranges')).toBe('bytes');
    expect(new Uint8Array(await answer.arrayBuffer())).toEqual(bytes);
  });
});

describe('byte ranges', () => {
  const bytes = Uint8Array.from({ length: 1000 }, (_, i) => i % 251);
  bytes.set([0x1a, 0x45, 0xdf, 0xa3]);
  let address: string;
  beforeAll(() => {
    address = keep(bytes, 'video/webm');
  });

  it.each([
    ['a middle slice', 'bytes=100-199', 100, 199],
    ['an open end', 'bytes=900-', 900, 999],
    ['the last bytes', 'bytes=-10', 990, 999],
    ['an end past the file', 'bytes=990-5000', 990, 999],
  ])('answers %s with 206', async (_case, range, start, end) => {
    const answer = await fetch(address, { headers: { range } });
    expect(answer.status).toBe(206);
    expect(answer.headers.get('content-range')).toBe(`bytes ${start}-${end}/1000`);
    expect(answer.headers.get('content-type')).toBe('video/webm');
    expect(new Uint8Array(await answer.arrayBuffer())).toEqual(bytes.subarray(start, end + 1));
  });

  it.each([['bytes=1000-'], ['bytes=5000-6000']])('refuses %s with 416 and the size', async (range) => {
    const answer = await fetch(address, { headers: { range } });
    expect([answer.status, answer.headers.get('content-range')]).toEqual([416, 'bytes */1000']);
  });

  it.each([['a malformed header', 'pages=1-2'], ['several ranges', 'bytes=0-9,500-509']])('answers %s with the whole file', async (_case, range) => {
    const answer = await fetch(address, { headers: { range } });
    expect(answer.status).toBe(200);
    expect((await answer.arrayBuffer()).byteLength).toBe(1000);
  });

  it('knows no upload of another id', async () => {
    expect((await fetch(`${servers.urls.api}/uploads/nothing-here/file`)).status).toBe(404);
  });
});
