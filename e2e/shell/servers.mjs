// The local servers in a process of their own for the shell's end-to-end tests, driven through
// their control endpoint as a test in any language would.
import { spawn } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, existsSync, rmSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// Test files run side by side, and those whose page build reaches the servers on their usual ports all
// want the same ports: one such set runs at a time, in the order they ask.
const FIXED_PORTS_LOCK = join(tmpdir(), 'lmf-e2e-fixed-ports.lock');
const FIXED_PORTS_WAIT_MS = 240_000;

const isRunning = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === 'EPERM';
  }
};

/** Takes the fixed ports' lock for this process, waiting while a live process holds it; gives its release. */
async function takeFixedPorts() {
  for (const end = Date.now() + FIXED_PORTS_WAIT_MS; ; ) {
    try {
      const fd = openSync(FIXED_PORTS_LOCK, 'wx');
      writeSync(fd, String(process.pid));
      closeSync(fd);
      return () => rmSync(FIXED_PORTS_LOCK, { force: true });
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
    let holder = NaN;
    try {
      holder = Number(readFileSync(FIXED_PORTS_LOCK, 'utf8'));
    } catch {
      continue; // released meanwhile
    }
    // A holder that died (or had not written its number yet, for a moment) leaves no owner behind.
    if (Number.isInteger(holder) && holder > 0 && !isRunning(holder)) rmSync(FIXED_PORTS_LOCK, { force: true });
    if (Date.now() > end) throw new Error(`the servers' usual ports stayed taken for ${FIXED_PORTS_WAIT_MS / 1000} s (${FIXED_PORTS_LOCK})`);
    await sleep(100);
  }
}

/**
 * Starts every service; `ports` fixes some of them ({ api: 4391 }), the rest take free ones; `args` are
 * more options of servers/src/main.ts (`--db FILE`, `--content-dir DIR`).
 */
export async function startLocalServers({ ports = {}, args: more = [] } = {}) {
  const release = Object.keys(ports).length > 0 ? await takeFixedPorts() : () => {};
  try {
    return await startOn(ports, more, release);
  } catch (error) {
    release();
    throw error;
  }
}

async function startOn(ports, more, release) {
  const dir = mkdtempSync(join(tmpdir(), 'lmf-e2e-servers-'));
  const readyFile = join(dir, 'ready.json');
  const args = ['--import', 'tsx', join(top, 'servers/src/main.ts'), '--ready-file', readyFile];
  for (const [name, port] of Object.entries(ports)) args.push('--port', `${name}=${port}`);
  args.push(...more);
  const child = spawn(process.execPath, args, { cwd: top, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => (log += chunk));
  // Compiling the servers on a busy machine takes a while: give them a minute, then leave nothing running.
  for (const end = Date.now() + 60_000; !existsSync(readyFile); ) {
    if (child.exitCode !== null || Date.now() > end) {
      child.kill('SIGKILL');
      rmSync(dir, { recursive: true, force: true });
      throw new Error(`the local servers did not start${child.exitCode === null ? ' within a minute' : ''}:\n${log}`);
    }
    await sleep(25);
  }
  const urls = JSON.parse(readFileSync(readyFile, 'utf8'));
  const control = async (path, { method = 'GET', body } = {}) => {
    const answer = await fetch(`${urls.control}${path}`, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!answer.ok) throw new Error(`control ${method} ${path}: ${answer.status} ${await answer.text()}`);
    return answer.status === 204 ? null : (await answer.json()).result;
  };
  return {
    urls,
    /** The servers' process, for measuring its memory. */
    pid: child.pid,
    control,
    async stop() {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((done) => child.once('exit', done));
      }
      rmSync(dir, { recursive: true, force: true });
      release();
    },
  };
}
