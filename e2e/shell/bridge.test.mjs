// The command bridge and event bus of the real shell, as the page meets them.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, it } from 'node:test';
import { PAGE_ORIGIN, PROBE_SHELL, startShell } from './harness.mjs';

describe('commands from the page', () => {
  let shell;
  before(async () => {
    shell = await startShell();
  });
  after(() => shell?.stop());

  const cases = [
    ['nope', {}, { ok: false, error: 'Command nope not found' }],
    ['Get_pending_deep_link', {}, { ok: false, error: 'Command Get_pending_deep_link not found' }],
    ['get_pending_deep_link', {}, { ok: true, value: null }],
    ['cancel_download', { id: 'd1' }, { ok: true, value: null }],
    [
      'cancel_download',
      {},
      { ok: false, error: 'invalid args `id` for command `cancel_download`: command cancel_download missing required key id' },
    ],
    [
      'app_fetch',
      {},
      { ok: false, error: 'invalid args `request` for command `app_fetch`: command app_fetch missing required key request' },
    ],
    [
      'plugin:sql|select',
      {},
      { ok: false, error: 'invalid args `db` for command `plugin:sql|select`: command plugin:sql|select missing required key db' },
    ],
  ];
  for (const [command, args, expected] of cases) {
    it(`${command} ${JSON.stringify(args)} answers ${JSON.stringify(expected)}`, async () => {
      assert.deepEqual(await shell.invoke(command, args), expected);
    });
  }

  it('answers should_use_proxy_fetch with a boolean', async () => {
    const answer = await shell.invoke('should_use_proxy_fetch', {});
    assert.equal(answer.ok, true);
    assert.equal(typeof answer.value, 'boolean');
  });

  it('rejects a keyed command called with a bytes payload', async () => {
    const answer = await shell.inPage(() => window.__LMF_SHELL__.invoke('cancel_download', new Uint8Array([1, 2])));
    assert.deepEqual(answer, {
      ok: false,
      error: 'command cancel_download expected a value for key id but the IPC call used a bytes payload',
    });
  });

  // A script of the page can raise the bridge's call event with any text, so these calls are
  // written as text: JSON.stringify gives up long before such depths, and never writes a member twice.
  it('refuses calls nested 100,000 deep or naming a member twice with a text naming the command, and keeps running', async () => {
    const pid = shell.shellPid();
    const deep = (open, close) => `${open.repeat(100_000)}1${close.repeat(100_000)}`;
    const calls = [
      `["plugin:path|join",{"paths":${deep('[', ']')}}]`,
      `["plugin:fs|exists",{"path":"/x","options":${deep('{"a":', '}')}}]`,
      `["plugin:sql|select",{"db":"sqlite:x","query":"SELECT 1","values":${deep('[', ']')}}]`,
      `["plugin:http|fetch",{"clientConfig":${deep('{"a":', '}')}}]`,
      `["app_fetch",{"request":{"url":"http://127.0.0.1:9/","url":"http://127.0.0.1:10/"}}]`,
      `["plugin:path|join",{"paths":["/a","b"]}]`,
    ];
    const answer = await shell.inPage(
      (texts) =>
        Promise.all(
          texts.map(
            (text, n) =>
              new Promise((done) => {
                const id = 900_000 + n;
                window.addEventListener('__lmf_answer__', function heard(event) {
                  if (!event.detail.startsWith(`${id} `)) return;
                  window.removeEventListener('__lmf_answer__', heard);
                  done(event.detail.slice(String(id).length + 1));
                });
                window.dispatchEvent(new CustomEvent('__lmf_call__', { detail: `${id} ${text}`, cancelable: true }));
              }),
          ),
        ),
      calls,
    );
    assert.equal(answer.ok, true, answer.error);
    const nested = (key, command) => `einvalid args \`${key}\` for command \`${command}\`: nested deeper than 256 levels`;
    assert.deepEqual(answer.value, [
      nested('paths', 'plugin:path|join'),
      nested('options', 'plugin:fs|exists'),
      nested('values', 'plugin:sql|select'),
      nested('clientConfig', 'plugin:http|fetch'),
      'einvalid args `request` for command `app_fetch`: duplicate field `url`',
      'j"/a/b"',
    ]);
    assert.equal(shell.shellPid(), pid, 'the same shell answers on');
  });

  it('carries arguments beside a call\'s bytes, non-ASCII text intact, and refuses a body given twice', async () => {
    const answer = await shell.inPage(async () => {
      const { invoke } = window.__LMF_SHELL__;
      const refusal = (call) => call.then(() => 'answered', (error) => String(error));
      return [
        await invoke('plugin:path|join', { paths: ['/Zoë', '日本語 😀'] }, new Uint8Array([1, 2, 3])),
        await invoke('plugin:path|join', { paths: ['/a', 'b'] }, new Blob(['x'])),
        await refusal(invoke('app_fetch', { request: { url: 'http://127.0.0.1:9/', body_b64: 'QQ==' } }, new Uint8Array(4))),
        await refusal(invoke('plugin:http|fetch', { clientConfig: { url: 'http://127.0.0.1:9/', data_b64: 'QQ==' } }, new ArrayBuffer(4))),
      ];
    });
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.value, [
      '/Zoë/日本語 😀',
      '/a/b',
      "invalid args `request` for command `app_fetch`: a body both in body_b64 and as the call's bytes",
      "invalid args `clientConfig`: a body both in data_b64 and as the call's bytes",
    ]);
  });

  it('keeps the shell\'s message handler out of the page\'s own scripts', async () => {
    const seen = await shell.inPage(() => typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.lmf));
    assert.equal(seen.value, 'undefined');
  });

  it('fetches a long JSON answer with non-ASCII text as bytes, and carries short or ASCII ones as messages, intact', async () => {
    const answer = await shell.inPage(async () => {
      const { invoke } = window.__LMF_SHELL__;
      const db = await invoke('plugin:sql|load', { db: 'sqlite:bridge-answers.sqlite' });
      // SQLite repeats the piece, so the call itself stays short. Whether it was fetched shows in the
      // page's resource timings, emptied first so that a full buffer drops no entry.
      const carried = async (piece, times) => {
        performance.clearResourceTimings();
        const rows = await invoke('plugin:sql|select', {
          db,
          query: 'SELECT replace(hex(zeroblob(?)), \'00\', ?) AS list, 7 AS n',
          values: [times, piece],
        });
        const intact = rows.length === 1 && rows[0].n === 7 && rows[0].list === piece.repeat(times);
        const fetched = performance.getEntriesByType('resource').some((entry) => entry.name.includes('/answers/'));
        return { intact, fetched };
      };
      const note = '{"text":"Zoë\'s \\"note\\" \\\\ 日本語 😀\\n","page":1},';
      return {
        long: await carried(note, 120_000),
        short: await carried(note, 10),
        ascii: await carried('{"text":"a \\"note\\""},', 200_000),
      };
    });
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.value, {
      long: { intact: true, fetched: true },
      short: { intact: true, fetched: false },
      ascii: { intact: true, fetched: false },
    });
  });

  it('refuses a call or an answer\'s fetch without the run key', async () => {
    const answer = await shell.inPage(async (origin) => {
      const call = await fetch(`${origin}/__lmf__/ipc/get_pending_deep_link`, { method: 'POST', body: '{}' });
      const answer = await fetch(`${origin}/__lmf__/answers/${'a'.repeat(48)}`);
      return [call.status, await call.text(), answer.status, await answer.text()];
    }, PAGE_ORIGIN);
    assert.deepEqual(answer.value, [403, 'refused', 403, 'refused']);
  });
});

describe('a remote frame', () => {
  let shell;
  let server;
  let origin;
  before(async () => {
    // The remote page reports what it can see of the shell, and tries the bridge's own endpoint.
    server = createServer((_req, res) => {
      res.setHeader('Content-Type', 'text/html');
      res.end(`<script>
        (async () => {
          let call = 'no answer';
          try {
            const r = await fetch('${PAGE_ORIGIN}/__lmf__/ipc/get_pending_deep_link', { method: 'POST', body: '{}' });
            call = r.status + ' ' + (r.headers.get('X-Lmf-Answer') || '');
          } catch (e) { call = 'failed'; }
          const handlers = window.webkit && window.webkit.messageHandlers;
          parent.postMessage({ bridge: typeof window.__LMF_SHELL__, events: typeof window.__LMF_SHELL_IPC__,
            handler: typeof (handlers && handlers.lmf), call }, '*');
        })();
      </script>`);
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    origin = `http://127.0.0.1:${server.address().port}`;
    shell = await startShell();
  });
  after(async () => {
    await shell?.stop();
    server?.close();
  });

  it('gets no bridge object and its calls are refused', async () => {
    const seen = await shell.inPage(
      (src) =>
        new Promise((done) => {
          const frame = document.createElement('iframe');
          // Only the remote frame's own report counts: the page may post messages of its own.
          window.addEventListener('message', (event) => {
            if (event.source === frame.contentWindow) done(event.data);
          });
          frame.src = src;
          document.body.append(frame);
        }),
      `${origin}/embed.html`,
    );
    assert.equal(seen.ok, true, seen.error);
    assert.equal(seen.value.bridge, 'undefined');
    assert.equal(seen.value.events, 'undefined');
    assert.equal(seen.value.handler, 'undefined', 'the shell\'s message handler is out of its reach');
    assert.match(seen.value.call, /^(403 |failed)$/, 'the endpoint refuses it or the browser blocks it');
    assert.equal((await shell.inPage(() => typeof window.__LMF_SHELL__)).value, 'object', 'the top frame keeps it');
  });
});

describe('raw bytes and events (probe build)', () => {
  let shell;
  before(async () => {
    shell = await startShell({ binary: PROBE_SHELL });
  });
  after(() => shell?.stop());

  it('hands a task command raw-byte result to the page as an ArrayBuffer, unchanged', async () => {
    const seen = await shell.inPage(async () => {
      const buffer = await window.__LMF_SHELL__.invoke('probe_bytes', { size: 1 << 20 });
      const bytes = new Uint8Array(buffer);
      let wrong = 0;
      for (let i = 0; i < bytes.length; i++) if (bytes[i] !== ((i * 31 + 7) & 0xff)) wrong++;
      return { isBuffer: buffer instanceof ArrayBuffer, length: bytes.length, wrong };
    });
    assert.deepEqual(seen.value, { isBuffer: true, length: 1 << 20, wrong: 0 });
  });

  it('hands each of several raw-byte results at once to its own call', async () => {
    const seen = await shell.inPage(async () => {
      // Up to 1 MiB under the page origin, larger ones from the loopback server, from 32 MiB on in parts.
      const sizes = [0, 1, 65536, 1 << 20, (1 << 20) + 1, 3 << 20, (32 << 20) + 3, 5];
      const buffers = await Promise.all(sizes.map((size) => window.__LMF_SHELL__.invoke('probe_bytes', { size })));
      return buffers.map((buffer) => {
        const bytes = new Uint8Array(buffer);
        for (let i = 0; i < bytes.length; i += 4093) if (bytes[i] !== ((i * 31 + 7) & 0xff)) return -1;
        return bytes.length === 0 || bytes[bytes.length - 1] === (((bytes.length - 1) * 31 + 7) & 0xff) ? bytes.length : -1;
      });
    });
    assert.deepEqual(seen.value, [0, 1, 65536, 1 << 20, (1 << 20) + 1, 3 << 20, (32 << 20) + 3, 5]);
  });

  it('passes a bytes payload through unchanged', async () => {
    const seen = await shell.inPage(async () => {
      const sent = new Uint8Array(70000).map((_, i) => i % 251);
      const back = new Uint8Array(await window.__LMF_SHELL__.invoke('probe_echo', sent));
      return back.length === sent.length && back.every((b, i) => b === sent[i]);
    });
    assert.equal(seen.value, true);
  });

  it('passes bytes longer than a piece through unchanged, from a buffer and from a blob', async () => {
    const seen = await shell.inPage(async () => {
      const size = (20 << 20) + 3;
      const sent = new Uint8Array(size).map((_, i) => (i * 13 + (i >> 16)) & 0xff);
      const same = (buffer) => {
        const back = new Uint8Array(buffer);
        return back.length === size && back.every((b, i) => b === sent[i]);
      };
      const { invoke } = window.__LMF_SHELL__;
      return [
        same(await invoke('probe_echo', sent)),
        same(await invoke('probe_echo', { note: 'beside' }, new Blob([sent.subarray(0, 5), sent.subarray(5)]))),
      ];
    });
    assert.deepEqual(seen.value, [true, true]);
  });

  it('delivers events emitted from a worker thread until the page unlistens', async () => {
    const seen = await shell.inPage(async () => {
      const bridge = window.__LMF_SHELL__;
      const got = [];
      const unlisten = await bridge.listen('download-progress', (event) => got.push(event));
      await bridge.invoke('probe_emit', { event: 'download-progress', payload: { bytes_received: 5, note: '</script>\u2028"' } });
      await new Promise((done) => setTimeout(done, 50));
      unlisten();
      await bridge.invoke('probe_emit', { event: 'download-progress', payload: { bytes_received: 6 } });
      await new Promise((done) => setTimeout(done, 50));
      const refused = await bridge.invoke('probe_emit', { event: 'bad name', payload: 1 }).catch((e) => e);
      return { got, refused };
    });
    assert.deepEqual(seen.value.got, [
      { event: 'download-progress', payload: { bytes_received: 5, note: '</script>\u2028"' } },
    ]);
    assert.match(seen.value.refused, /Event name must include only/);
  });
});
