import { setTimeout as sleep } from 'node:timers/promises';

/** Asks `check` every `everyMs` until it gives something truthy, and gives that; throws after `timeoutMs`. */
export async function until(what, check, timeoutMs = 30_000, everyMs = 50) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(everyMs);
  }
}
