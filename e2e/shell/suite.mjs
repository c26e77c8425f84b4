import { after, before } from 'node:test';
import { startShell } from './harness.mjs';
import { startLocalServers } from './servers.mjs';

/**
 * Starts the local servers (with `serverOptions` for `startLocalServers`) and a shell (with
 * `shellOptions` for `startShell`) side by side before a suite's tests, hands both to `take`, and stops
 * both after them (also the one that started when the other did not).
 */
export function withShellAndServers(take, shellOptions = {}, serverOptions = {}) {
  let started = {};
  before(async () => {
    const [servers, shell] = await Promise.allSettled([startLocalServers(serverOptions), startShell(shellOptions)]);
    started = { servers: servers.value, shell: shell.value };
    const failed = [servers, shell].find((outcome) => outcome.status === 'rejected');
    if (failed) throw failed.reason;
    take(started);
  });
  after(async () => {
    await started.shell?.stop();
    await started.servers?.stop();
  });
}
