// The page's HTTP request and download commands in the real shell, on the direct road (no system
// proxy) against the local servers' content service: the records as the page reads them, in their
// members' order, the book's raw bytes with their progress events, a refusal and a cancellation.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { withShellAndServers } from './suite.mjs';

describe('HTTP access and downloads in the real shell', () => {
  let servers;
  let shell;
  withShellAndServers((started) => ({ servers, shell } = started));
  const content = (path) => `${servers.urls.content}${path}`;

  it('answers app_fetch with status, headers and body_b64 in that order', async () => {
    const answer = await shell.inPage(async (url) => {
      const response = await window.__LMF_SHELL__.invoke('app_fetch', { request: { url } });
      return {
        members: Object.keys(response),
        status: response.status,
        cookies: response.headers.filter(([name]) => name === 'Set-Cookie'),
        body: atob(response.body_b64),
      };
    }, content('/test/cookies'));
    assert.deepEqual(answer.value, {
      members: ['status', 'headers', 'body_b64'],
      status: 200,
      cookies: [
        ['Set-Cookie', 'a=1; Path=/'],
        ['Set-Cookie', 'b=2; Path=/'],
      ],
      body: 'ok',
    });
  });

  it('downloads a book into memory with progress events that name their download', async () => {
    const answer = await shell.inPage(async (url) => {
      const bridge = window.__LMF_SHELL__;
      const events = [];
      const unlisten = await bridge.listen('download-progress', (event) => events.push(event.payload));
      const buffer = await bridge.invoke('download_file_to_memory', { id: 'book-1', url, filename: 'book-1.bin', headers: null });
      await new Promise((done) => setTimeout(done, 50));
      unlisten();
      const bytes = new Uint8Array(buffer);
      return {
        isBuffer: buffer instanceof ArrayBuffer,
        length: bytes.length,
        pattern: bytes.every((byte, i) => byte === i % 251),
        members: Object.keys(events[0] ?? {}),
        last: events.at(-1),
        rising: events.every((event, i) => i === 0 || event.bytes_received > events[i - 1].bytes_received),
      };
    }, content('/test/file/300000'));
    assert.deepEqual(answer.value, {
      isBuffer: true,
      length: 300000,
      pattern: true,
      members: ['bytes_received', 'total_bytes', 'percentage', 'id'],
      last: { bytes_received: 300000, total_bytes: 300000, percentage: 100, id: 'book-1' },
      rising: true,
    });
  });

  it('hands a large book to the page as it comes, whole, or with the reason it was cut short', async () => {
    const answer = await shell.inPage(async (base) => {
      const bridge = window.__LMF_SHELL__;
      const download = (id, path) => bridge.invoke('download_file_to_memory', { id, url: `${base}${path}`, filename: `${id}.bin` });
      const buffer = await download('large', '/test/file/6000000');
      const bytes = new Uint8Array(buffer);
      const unlisten = await bridge.listen('download-progress', (event) => {
        if (event.payload.id === 'large-slow' && event.payload.percentage >= 30) void bridge.invoke('cancel_download', { id: 'large-slow' });
      });
      const cancelled = await download('large-slow', '/test/slow/6000000?chunk=200000&delay=20').catch(String);
      unlisten();
      const dropped = await download('large-dropped', '/test/drop/6000000').catch(String);
      return { length: bytes.length, pattern: bytes.every((byte, i) => byte === i % 251), cancelled, dropped };
    }, content(''));
    const { dropped, ...rest } = answer.value;
    assert.deepEqual(rest, { length: 6000000, pattern: true, cancelled: 'Canceled' });
    assert.match(dropped, /^Failed to read chunk: /);
  });

  it('answers download_file with success, file_path and error in that order', async () => {
    const answer = await shell.inPage(async (base) => {
      const invoke = (name, path) =>
        window.__LMF_SHELL__.invoke('download_file', { id: name, url: `${base}${path}`, filename: name, headers: { accept: '*/*' } });
      const saved = await invoke('media.bin', '/test/file/20000');
      const refused = await invoke('missing.bin', '/test/status/500');
      return { members: Object.keys(saved), saved, refused };
    }, content(''));
    const { members, saved, refused } = answer.value;
    assert.deepEqual(members, ['success', 'file_path', 'error']);
    assert.equal(saved.success, true);
    assert.match(saved.file_path, /\/com\.lumenleaf\.nativeapp\/lumenleaf\/media\.bin$/);
    assert.deepEqual(refused, { success: false, file_path: null, error: 'HTTP error: 500' });
  });

  it('stops a download the page cancels mid-body and rejects a missing book as the HTTP error it is', async () => {
    const answer = await shell.inPage(async (base) => {
      const bridge = window.__LMF_SHELL__;
      const download = (id, path) => bridge.invoke('download_file_to_memory', { id, url: `${base}${path}`, filename: `${id}.bin` });
      const unlisten = await bridge.listen('download-progress', (event) => {
        if (event.payload.id === 'slow') void bridge.invoke('cancel_download', { id: 'slow' });
      });
      const cancelled = await download('slow', '/test/slow/400000?chunk=20000&delay=20').catch(String);
      unlisten();
      const missing = await download('missing', '/test/status/404').catch(String);
      return { cancelled, missing };
    }, content(''));
    assert.deepEqual(answer.value, { cancelled: 'Canceled', missing: 'HTTP error: 404' });
  });
});
