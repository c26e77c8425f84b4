// The page services of the real shell, and the program's links on the desktop: scheme registration
// seen through xdg-mime, links through xdg-open, the bus and a second start, the permission set,
// the file-system scope, the SQL bridge, the asset protocol and the media server.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { desktopEnv, SHELL, startBus, startShell } from './harness.mjs';

const run = promisify(execFile);
const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

// Collects the page's events under `name` into window.__seen[name].
function collect(shell, name) {
  return shell.inPage(async (event) => {
    window.__seen ??= {};
    if (!window.__seen[event]) await window.__LMF_SHELL__.listen(event, (e) => window.__seen[event].push(e.payload));
    window.__seen[event] = [];
  }, name);
}

async function seen(shell, name, count = 1) {
  for (let i = 0; i < 200; i++) {
    const { value } = await shell.inPage((event) => window.__seen[event], name);
    if (value.length >= count) return value;
    await new Promise((done) => setTimeout(done, 25));
  }
  throw new Error(`no ${name} event arrived`);
}

describe('links on the desktop', () => {
  let shell;
  let bus;
  before(async () => {
    bus = await startBus();
    process.env.DBUS_SESSION_BUS_ADDRESS = bus.address;
    shell = await startShell({ args: ['lumenleaf:///read/cold/start'] });
  });
  after(async () => {
    await shell?.stop();
    bus?.stop();
  });

  it('keeps the cold-start reader link for the page, once', async () => {
    assert.deepEqual(await shell.invoke('get_pending_deep_link', {}), { ok: true, value: 'lumenleaf:///read/cold/start' });
    assert.deepEqual(await shell.invoke('get_pending_deep_link', {}), { ok: true, value: null });
  });

  it('registers both schemes as the desktop defaults', async () => {
    const env = desktopEnv(shell);
    for (const scheme of ['lumenleaf', 'com.lumenleaf.nativeapp']) {
      const { stdout } = await run('xdg-mime', ['query', 'default', `x-scheme-handler/${scheme}`], { env });
      assert.equal(stdout.trim(), `com.lumenleaf.nativeapp.url-${scheme}.desktop`);
    }
  });

  it('brings a link opened with xdg-open to the running page through a second start', async () => {
    await collect(shell, 'reader-deep-link');
    await run('xdg-open', ['lumenleaf:///read/c1/b1'], { env: desktopEnv(shell) });
    assert.deepEqual(await seen(shell, 'reader-deep-link'), ['lumenleaf:///read/c1/b1']);
    assert.deepEqual(await shell.invoke('get_pending_deep_link', {}), { ok: true, value: 'lumenleaf:///read/c1/b1' });
  });

  it('ends a second start with 0 and hands its sign-in callback to the first window', async () => {
    await collect(shell, 'oauth-callback');
    // Also from where there is no display, as from a terminal.
    const env = desktopEnv(shell);
    delete env.DISPLAY;
    const second = await run(SHELL, ['com.lumenleaf.nativeapp://callback?code=abc'], { env });
    assert.equal(second.stdout, '', 'a second start prints nothing');
    assert.deepEqual(await seen(shell, 'oauth-callback'), ['com.lumenleaf.nativeapp://callback?code=abc']);
  });

  it('takes URLs delivered over org.freedesktop.Application.Open in their normalised form', async () => {
    await collect(shell, 'reader-deep-link');
    await run(
      'gdbus',
      ['call', '--session', '--dest', 'com.lumenleaf.nativeapp', '--object-path', '/com/lumenleaf/nativeapp',
        '--method', 'org.freedesktop.Application.Open', "['HTTPS://APP.lumenleaf.example:443/read/5/9', 'lumenleaf:///read/x/y']", '{}'],
      { env: desktopEnv(shell) },
    );
    assert.deepEqual(await seen(shell, 'reader-deep-link'), ['https://app.lumenleaf.example/read/5/9']);
    assert.deepEqual(await shell.invoke('plugin:deep-link|get_current', {}), {
      ok: true,
      value: ['HTTPS://APP.lumenleaf.example:443/read/5/9', 'lumenleaf:///read/x/y'],
    });
  });
});

describe('page services', () => {
  let shell;
  before(async () => {
    shell = await startShell();
    const data = APP_DATA(shell.home);
    mkdirSync(join(data, 'lumenleaf'), { recursive: true });
    const book = Buffer.alloc(256 * 1024);
    for (let i = 0; i < book.length; i++) book[i] = (i * 7) & 0xff;
    writeFileSync(join(data, 'lumenleaf', 'book 1.pdf'), book);
    writeFileSync(join(shell.home, 'outside.txt'), 'secret');
    symlinkSync(join(shell.home, 'outside.txt'), join(data, 'lumenleaf', 'link.pdf'));
  });
  after(() => shell?.stop());

  it('refuses what the permission set does not grant with its text', async () => {
    assert.deepEqual(await shell.invoke('plugin:window|set_size', { value: { width: 10, height: 10 } }), {
      ok: false,
      error: 'Command plugin:window|set_size not allowed by ACL',
    });
    assert.deepEqual(await shell.invoke('plugin:os|platform', {}), { ok: false, error: 'plugin os not found' });
  });

  it('answers the application information and path resolution', async () => {
    assert.deepEqual(await shell.invoke('plugin:app|version', {}), { ok: true, value: '6.1.14' });
    assert.deepEqual(await shell.invoke('plugin:app|identifier', {}), { ok: true, value: 'com.lumenleaf.nativeapp' });
    assert.deepEqual(await shell.invoke('plugin:path|resolve_directory', { directory: 'AppData' }), {
      ok: true,
      value: APP_DATA(shell.home),
    });
  });

  it('reads inside the file-system scope and refuses outside it, through links too', async () => {
    const inside = await shell.inPage(async () => {
      const bytes = await window.__LMF_SHELL__.invoke('plugin:fs|read_file', {
        path: 'lumenleaf/book 1.pdf',
        options: { baseDir: 'AppData' },
      });
      return bytes.byteLength;
    });
    assert.deepEqual(inside, { ok: true, value: 256 * 1024 });
    const stat = await shell.invoke('plugin:fs|stat', { path: 'lumenleaf/book 1.pdf', options: { baseDir: 'AppData' } });
    assert.equal(stat.value.isFile, true);
    assert.equal(stat.value.size, 256 * 1024);
    for (const args of [
      { path: join(shell.home, 'outside.txt') },
      { path: '../outside.txt', options: { baseDir: 'AppData' } },
      { path: 'lumenleaf/link.pdf', options: { baseDir: 'AppData' } },
    ]) {
      const refused = await shell.invoke('plugin:fs|read_file', args);
      assert.equal(refused.ok, false, JSON.stringify(args));
      assert.match(refused.error, /^forbidden path: /);
    }
    const listing = await shell.invoke('plugin:fs|read_dir', { path: APP_DATA(shell.home) });
    assert.deepEqual(
      listing.value.find((entry) => entry.name === 'lumenleaf'),
      { name: 'lumenleaf', isFile: false, isDirectory: true, isSymlink: false },
      'the application-data folder itself may be listed',
    );
  });

  it('round-trips rows through the SQL bridge and refuses ATTACH', async () => {
    const answer = await shell.inPage(async () => {
      const { invoke } = window.__LMF_SHELL__;
      const db = await invoke('plugin:sql|load', { db: 'sqlite:lumenleaf.sqlite' });
      await invoke('plugin:sql|execute', { db, query: 'CREATE TABLE books (id TEXT PRIMARY KEY, title TEXT, pages INTEGER)' });
      const written = await invoke('plugin:sql|execute', {
        db,
        query: 'INSERT INTO books VALUES ($1, $2, $3), ($4, $5, $6)',
        values: ['b1', 'Über "quotes"', 12, 'b2', null, 7],
      });
      const rows = await invoke('plugin:sql|select', { db, query: 'SELECT * FROM books WHERE pages > $1 ORDER BY id', values: [1] });
      const attach = await invoke('plugin:sql|execute', { db, query: "ATTACH DATABASE '/tmp/elsewhere.sqlite' AS x" }).catch(String);
      const fk = await invoke('plugin:sql|select', { db, query: 'PRAGMA foreign_keys' });
      return { written, rows, attach, fk };
    });
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.value.written, [2, 2], 'rows affected and the last inserted row id');
    assert.deepEqual(answer.value.rows, [
      { id: 'b1', title: 'Über "quotes"', pages: 12 },
      { id: 'b2', title: null, pages: 7 },
    ]);
    assert.match(answer.value.attach, /not authorized/);
    assert.deepEqual(answer.value.fk, [{ foreign_keys: 1 }]);
  });

  it('serves ranges of a scoped file through the asset protocol and the media server', async () => {
    const file = join(APP_DATA(shell.home), 'lumenleaf', 'book 1.pdf');
    const answer = await shell.inPage(async (path) => {
      const results = {};
      for (const protocol of ['asset', 'media']) {
        const url = window.__LMF_SHELL__.convertFileSrc(path, protocol);
        const ranged = await fetch(url, { headers: { Range: 'bytes=1000-1009' } });
        const whole = await fetch(url);
        const outside = await fetch(url.replace(encodeURIComponent(path), encodeURIComponent(path + '/../../../../outside.txt')));
        results[protocol] = {
          scheme: new URL(url).protocol,
          status: ranged.status,
          range: ranged.headers.get('Content-Range'),
          accept: ranged.headers.get('Accept-Ranges'),
          bytes: [...new Uint8Array(await ranged.arrayBuffer())],
          wholeStatus: whole.status,
          wholeLength: (await whole.arrayBuffer()).byteLength,
          outside: outside.status,
        };
      }
      return results;
    }, file);
    assert.equal(answer.ok, true, answer.error);
    const expected = Array.from({ length: 10 }, (_, i) => ((1000 + i) * 7) & 0xff);
    for (const [protocol, scheme] of [['asset', 'lmf-asset:'], ['media', 'http:']]) {
      assert.deepEqual(answer.value[protocol], {
        scheme,
        status: 206,
        range: 'bytes 1000-1009/262144',
        accept: 'bytes',
        bytes: expected,
        wholeStatus: 200,
        wholeLength: 262144,
        outside: 403,
      }, protocol);
    }
  });
});
