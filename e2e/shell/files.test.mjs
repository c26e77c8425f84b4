// What the real shell writes for itself, started under an open file mask: the page's storage (where
// the sign-in keeps its tokens), the SQL bridge's database and the window state are its user's
// alone, and another user of the computer reads none of it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmodSync, existsSync, lstatSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { describe, it } from 'node:test';
import { freshHome, startShell } from './harness.mjs';

const run = promisify(execFile);
const APP_DATA = (home) => join(home, 'data', 'com.lumenleaf.nativeapp');

function entriesUnder(folder) {
  const found = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    const info = lstatSync(path);
    found.push({ path, folder: info.isDirectory(), mode: info.mode & 0o7777 });
    if (info.isDirectory()) found.push(...entriesUnder(path));
  }
  return found;
}

// Runs `command` as nobody; gives its failure text, or null when it succeeded.
async function asNobody(...command) {
  try {
    await run('setpriv', ['--reuid=65534', '--regid=65534', '--clear-groups', ...command]);
    return null;
  } catch (error) {
    return error.stderr;
  }
}

describe('the files of the program', () => {
  it('keeps the sign-in storage, the notes database and the window state from other users', async () => {
    const home = freshHome();
    // A home others may enter, as many are.
    chmodSync(home, 0o755);
    const mask = process.umask(0o022);
    const shell = await startShell({ home });
    process.umask(mask);
    try {
      const written = await shell.inPage(async () => {
        const { invoke } = window.__LMF_SHELL__;
        const db = await invoke('plugin:sql|load', { db: 'sqlite:notes.sqlite' });
        await invoke('plugin:sql|execute', { db, query: 'CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)' });
        await invoke('plugin:sql|execute', { db, query: 'INSERT INTO notes (text) VALUES ($1)', values: ['a private note'] });
        localStorage.setItem('lmf-e2e-user', JSON.stringify({ access_token: 'a-token', refresh_token: 'another' }));
        return (await invoke('plugin:sql|select', { db, query: 'SELECT text FROM notes' })).length;
      });
      assert.deepEqual(written, { ok: true, value: 1 });
      await shell.driver.close();
      assert.equal(await shell.exitCode(), 0);
    } finally {
      await shell.stop();
    }

    const data = APP_DATA(home);
    const names = entriesUnder(data).map(({ path }) => path.slice(data.length + 1));
    for (const expected of ['.window-state.json', 'notes.sqlite', 'webview/localstorage']) {
      assert.ok(names.includes(expected), `${expected} among ${names.join(', ')}`);
    }
    assert.ok(names.some((name) => name.startsWith('webview/localstorage/') && name.endsWith('.localstorage')), names.join(', '));
    assert.equal(lstatSync(data).mode & 0o7777, 0o700);
    const open = entriesUnder(data).filter(({ folder, mode }) => mode !== (folder ? 0o700 : 0o600));
    assert.deepEqual(open, [], 'every folder 0700 and every file 0600');

    assert.match(await asNobody('ls', data), /Permission denied/);
    for (const file of ['.window-state.json', 'notes.sqlite']) {
      assert.ok(existsSync(join(data, file)));
      assert.match(await asNobody('cat', join(data, file)), /Permission denied/);
    }
  });
});
