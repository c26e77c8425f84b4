// Files the page saves, in the real shell: its own downloads of blob: addresses (through the page's
// one helper, saveFile) land in the user's download folder, or the home folder where the desktop
// names none, and a second save of one name lands beside the first; downloads the page did not make
// (a file a frame of another origin offers or makes, a data: address) are refused and leave nothing.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { libraryBundle } from '../support/libraryBundle.mjs';
import { freshHome, startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';
import { until } from './until.mjs';

/** A home whose desktop names `Downloads` (not yet made) as its download folder. */
function homeWithDownloadFolder() {
  const home = freshHome();
  mkdirSync(join(home, 'config'), { recursive: true });
  writeFileSync(join(home, 'config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  return home;
}

async function shellWithSaveFile(home) {
  const shell = await startShell({ home });
  await shell.driver.executeScript(`${await libraryBundle('libs/common/src/files/saveFile.ts', 'lmfFiles')};window.lmfFiles = lmfFiles;`);
  return shell;
}

function save(shell, name, text) {
  return shell.inPage((n, t) => window.lmfFiles.saveFile(new Blob([t], { type: 'application/json' }), n), name, text);
}

// WebKit writes a download beside its name and moves it into place: a file looked for while that
// happens may be gone between the look and the read.
function readIfThere(path) {
  try {
    return readFileSync(path, 'utf8');
  } catch (error) {
    if (error.code === 'ENOENT') return undefined;
    throw error;
  }
}

describe('files the page saves', () => {
  it('land in the download folder, a second one of a name beside the first, with the mode of any file of the user', async () => {
    const home = homeWithDownloadFolder();
    const folder = join(home, 'Downloads');
    const shell = await shellWithSaveFile(home);
    try {
      await save(shell, 'backup.json', '{"day":1}');
      await until('the first backup', () => readIfThere(join(folder, 'backup.json')) === '{"day":1}');
      await save(shell, 'backup.json', '{"day":2}');
      await until('the second backup', () => readIfThere(join(folder, 'backup (1).json')) === '{"day":2}');
      assert.equal(readFileSync(join(folder, 'backup.json'), 'utf8'), '{"day":1}', 'the first is kept');
      assert.deepEqual(readdirSync(folder).sort(), ['backup (1).json', 'backup.json']);
      assert.equal(statSync(join(folder, 'backup.json')).mode & 0o777, 0o666 & ~process.umask());

      // Two saves at once are two files too.
      await shell.inPage(() => {
        window.lmfFiles.saveFile(new Blob(['first']), 'notes.txt');
        window.lmfFiles.saveFile(new Blob(['second']), 'notes.txt');
      });
      const notes = () => ['notes.txt', 'notes (1).txt'].map((name) => readIfThere(join(folder, name)));
      await until('both notes', () => notes().every((text) => text !== undefined && text !== ''));
      assert.deepEqual(notes().sort(), ['first', 'second']);
    } finally {
      await shell.stop();
    }
  });

  it('land in the home folder where the desktop names no download folder', async () => {
    const shell = await shellWithSaveFile(freshHome());
    try {
      await save(shell, 'report.json', '{}');
      await until('the report', () => readIfThere(join(shell.home, 'report.json')) === '{}');
    } finally {
      await shell.stop();
    }
  });
});

describe('downloads the page did not make', () => {
  let servers;
  let shell;
  const home = homeWithDownloadFolder();
  before(async () => {
    [servers, shell] = await Promise.all([startLocalServers(), shellWithSaveFile(home)]);
  });
  after(async () => {
    await shell?.stop();
    await servers?.stop();
  });

  it('are refused and leave no file', async () => {
    const content = servers.urls.content;
    await shell.inPage(
      (frames) => {
        for (const src of frames) document.body.prepend(Object.assign(document.createElement('iframe'), { src }));
        const link = Object.assign(document.createElement('a'), { href: 'data:application/json,{}', download: 'data.json' });
        document.body.append(link);
        link.click();
        link.remove();
      },
      [`${content}/test/attachment?name=attached.txt`, `${content}/test/saving-page?name=made-by-a-frame.txt`],
    );
    const refusals = () => shell.stderr().split('\n').filter((line) => line.startsWith('Refused a download that the page did not make'));
    await until('three refusals', () => refusals().length === 3);
    assert.deepEqual(refusals().sort(), [
      'Refused a download that the page did not make',
      `Refused a download that the page did not make from ${content}`,
      `Refused a download that the page did not make from ${content}`,
    ]);
    // The page's own save still lands, and nothing beside it.
    await save(shell, 'after.json', '{}');
    await until('the page’s own file', () => readIfThere(join(home, 'Downloads', 'after.json')) === '{}');
    assert.deepEqual(readdirSync(join(home, 'Downloads')), ['after.json']);
    for (const name of ['attached.txt', 'made-by-a-frame.txt', 'data.json']) assert.equal(existsSync(join(home, name)), false, name);
  });
});
