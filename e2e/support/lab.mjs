// The HTTP client's lab (shell/tests/network/lab/lab.sh: squid with each authentication scheme, a
// Kerberos realm, the local servers as the origin) for the shell's end-to-end tests and benchmarks.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const script = resolve(dirname(fileURLToPath(import.meta.url)), '../../shell/tests/network/lab/lab.sh');
const run = promisify(execFile);

async function freePort() {
  const server = createServer();
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

/** Starts the lab; `basicProxy` is its squid that asks for Basic credentials, the lab user's in it. */
export async function startLab() {
  const dir = mkdtempSync(join(tmpdir(), 'lmf-lab-'));
  const names = ['KDC', 'ORIGIN', 'ORIGIN_TLS', 'SQUID_ALL', 'SQUID_ACCEL', 'SQUID_PREFERENCE', 'SQUID_BASIC', 'SQUID_DIGEST'];
  const ports = {};
  for (const name of names) ports[`LAB_${name}_PORT`] = String(await freePort());
  const env = { ...process.env, ...ports };
  const down = () => run('bash', [script, 'down', dir], { env }).catch(() => {});
  try {
    await run('bash', [script, 'up', dir], { env, timeout: 120_000 });
  } catch (error) {
    await down();
    throw error;
  }
  const settings = Object.fromEntries(
    readFileSync(join(dir, 'lab.env'), 'utf8').trim().split('\n').map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  );
  const user = encodeURIComponent(settings.LAB_USER);
  const password = encodeURIComponent(settings.LAB_PASSWORD);
  return { dir, basicProxy: `http://${user}:${password}@localhost:${ports.LAB_SQUID_BASIC_PORT}`, down };
}
