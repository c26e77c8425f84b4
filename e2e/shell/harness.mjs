// Drives the real shell under Xvfb through WebKit's WebDriver. Each call of `startShell` gets its
// own X display, its own driver and its own per-user folders (unless it is handed those of an
// earlier run), so test files run in parallel.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, existsSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { Builder } from 'selenium-webdriver';

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, '../..');
const build = resolve(top, process.env.BUILD ?? 'build', 'shell');

export const SHELL = process.env.LMF_SHELL ?? join(build, 'lumenleaf');
export const PROBE_SHELL = process.env.LMF_PROBE_SHELL ?? join(build, 'lumenleaf-probe');
export const PAGE_ORIGIN = 'lmf://localhost';

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// Xvfb picks a free display itself and writes its number to the descriptor we give it.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  return new Promise((done, fail) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done({ process: xvfb, display: `:${text.trim()}` });
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb ended with ${code}`)));
  });
}

async function waitForDriver(port, driver) {
  // Generous for a busy machine: the driver answers within a few milliseconds when it can run.
  for (const end = Date.now() + 30_000; Date.now() < end; ) {
    if (driver.exitCode !== null) throw new Error('WebKitWebDriver ended at start');
    try {
      const res = await fetch(`http://127.0.0.1:${port}/status`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
    await sleep(25);
  }
  throw new Error('WebKitWebDriver did not start');
}

/**
 * Per-user folders for one or more runs of the shell. Their desktop's web browser only notes the
 * addresses it is asked to open (in opened-urls.log): the page opens the accounts server's sign-in
 * by itself when nobody is signed in, and no test should start a real browser for it.
 */
export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'lmf-e2e-'));
  useBrowser(home, `${join(here, 'record-url.sh')} %u`);
  return home;
}

/** Makes `exec` (a desktop-entry command line) the desktop's handler of http and https addresses. */
export function useBrowser(home, exec) {
  const applications = join(home, 'data', 'applications');
  mkdirSync(applications, { recursive: true });
  mkdirSync(join(home, 'config'), { recursive: true });
  writeFileSync(
    join(applications, 'lmf-e2e-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${exec}\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  writeFileSync(
    join(home, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=lmf-e2e-browser.desktop\nx-scheme-handler/https=lmf-e2e-browser.desktop\n',
  );
}

/**
 * Starts the shell through WebKitWebDriver and returns the session with helpers.
 * `home` keeps the per-user folders between runs; `binary` picks the probe build; `env` adds to (or,
 * with undefined, removes from) the environment of the driver and the shell; `shellEnv` is set for
 * the shell alone, such as a proxy the driver must not use to reach it.
 */
export async function startShell({ binary = SHELL, home = freshHome(), args = [], env: extra = {}, shellEnv = {} } = {}) {
  const x = await startXvfb();
  const port = await freePort();
  const exitFile = join(home, `exit-${port}`);
  const stderrFile = join(home, `stderr-${port}`);
  const execFile = join(home, `exec-${port}`);
  const env = {
    ...process.env,
    DISPLAY: x.display,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_RUNTIME_DIR: home,
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    NO_AT_BRIDGE: '1',
    LMF_SHELL_BINARY: binary,
    LMF_EXIT_FILE: exitFile,
    LMF_STDERR_FILE: stderrFile,
    LMF_EXEC_TIME_FILE: execFile,
    ...extra,
    ...Object.fromEntries(Object.entries(shellEnv).map(([name, value]) => [`LMF_SHELL_ENV_${name}`, value])),
  };
  for (const [name, value] of Object.entries(env)) if (value === undefined) delete env[name];
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let driverLog = '';
  driverProcess.stderr.on('data', (chunk) => (driverLog += chunk));
  await waitForDriver(port, driverProcess);
  const started = Date.now();
  let leftPid;
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({
      browserName: 'lumenleaf',
      'webkitgtk:browserOptions': { binary: join(here, 'record-exit.sh'), args: ['--automation', ...args] },
    })
    .build();

  const shell = {
    driver,
    display: x.display,
    home,
    started,
    log: () => driverLog,
    /** When the program itself was started, in ms since the epoch (the page's timeOrigin is on this clock too). */
    execAt: () => Number(readFileSync(execFile, 'utf8').trim().replace(',', '.')) * 1000,
    /** What the shell has written to standard error so far. */
    stderr: () => (existsSync(stderrFile) ? readFileSync(stderrFile, 'utf8') : ''),
    /** Runs `body` (a function source taking the bridge) in the page and gives back its answer. */
    async inPage(body, ...params) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.resolve().then(() => (${body})(...Array.from(arguments).slice(0, -1)))
           .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error) }));`,
        ...params,
      );
    },
    /** Runs `body` in the page as `inPage` does and gives its value; the page's error is thrown. */
    async valueInPage(body, ...params) {
      const answer = await shell.inPage(body, ...params);
      if (!answer.ok) throw new Error(answer.error);
      return answer.value;
    },
    /** Invokes a command in the page: { ok, value } or { ok: false, error }. */
    invoke(command, args) {
      return shell.inPage((c, a) => window.__LMF_SHELL__.invoke(c, a), command, args);
    },
    /** The process id of the shell (the driver's child). */
    shellPid() {
      for (const entry of readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
          const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
          const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
          const cmd = readFileSync(`/proc/${entry}/cmdline`, 'utf8');
          if (cmd.startsWith(binary) && isDescendant(ppid, driverProcess.pid)) return Number(entry);
        } catch {
          // the process ended meanwhile
        }
      }
      return undefined;
    },
    /** Waits for the shell to end and gives its exit code. */
    async exitCode(timeoutMs = 10000) {
      for (let waited = 0; waited < timeoutMs; waited += 25) {
        if (existsSync(exitFile)) {
          const text = readFileSync(exitFile, 'utf8');
          if (text.endsWith('\n')) return Number(text.trim());
        }
        await sleep(25);
      }
      throw new Error('the shell did not end');
    },
    /**
     * Ends the driver but not the shell, which then runs on as a user has it. WebKit answers every
     * before-unload prompt itself while a driver is attached, as WebDriver wants; without one it shows them.
     */
    async leaveToUser() {
      leftPid = shell.shellPid();
      const ended = new Promise((done) => driverProcess.once('exit', done));
      driverProcess.kill('SIGKILL');
      await ended;
      return leftPid;
    },
    async stop() {
      await driver.quit().catch(() => {});
      driverProcess.kill();
      if (leftPid !== undefined && !existsSync(exitFile)) {
        try {
          process.kill(leftPid, 'SIGKILL');
        } catch {
          // it ended meanwhile
        }
      }
      x.process.kill();
      // WebKit's network process writes the page's storage out as it ends, after the shell has: a next
      // start on the same folders must not read them before that.
      await helpersEnded(home);
    },
  };
  return shell;
}

/** Waits (up to 10 s) for WebKit's helper processes started for the folders of `home` to end. */
async function helpersEnded(home) {
  const mark = `XDG_DATA_HOME=${join(home, 'data')}`;
  const running = () =>
    readdirSync('/proc').some((entry) => {
      if (!/^\d+$/.test(entry)) return false;
      try {
        if (!/WebKit(Network|Web)Process/.test(readFileSync(`/proc/${entry}/cmdline`, 'utf8'))) return false;
        return readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(mark);
      } catch {
        return false; // it ended meanwhile, or is not ours
      }
    });
  for (let waited = 0; waited < 10000 && running(); waited += 50) await sleep(50);
}

function isDescendant(pid, ancestor) {
  for (let p = pid, hops = 0; p > 1 && hops < 8; hops++) {
    if (p === ancestor) return true;
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      p = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
      return false;
    }
  }
  return false;
}

/** The desktop session of a shell started by the harness, for the desktop's own tools. */
export function desktopEnv(shell) {
  return {
    ...process.env,
    DISPLAY: shell.display,
    HOME: shell.home,
    XDG_DATA_HOME: join(shell.home, 'data'),
    XDG_CONFIG_HOME: join(shell.home, 'config'),
    XDG_CACHE_HOME: join(shell.home, 'cache'),
    XDG_RUNTIME_DIR: shell.home,
  };
}

/** A session bus of our own, so URL delivery has a bus to arrive on. */
export async function startBus() {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((done) => bus.stdout.once('data', (chunk) => done(String(chunk).trim())));
  return { address, stop: () => bus.kill() };
}
