// What the benchmarks share: the middle and the tail of a set of timings, and the memory of the
// shell's processes as /proc tells it.
import { readFileSync, readdirSync } from 'node:fs';

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** The p-th percentile by the nearest rank. */
export const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil((p / 100) * xs.length) - 1)];

/** Resident memory now and at its peak, in bytes. */
export function memoryOf(pid) {
  const text = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(new RegExp(`${key}:\\s+(\\d+)`).exec(text)[1]);
  return { rss: kb('VmRSS') * 1024, peak: kb('VmHWM') * 1024 };
}

function childrenOf(pid) {
  return readdirSync('/proc')
    .filter((e) => /^\d+$/.test(e))
    .filter((e) => {
      try {
        const stat = readFileSync(`/proc/${e}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid;
      } catch {
        return false; // gone meanwhile
      }
    })
    .map(Number);
}

/** The child of `pid` whose command line holds `name` (WebKitWebProcess, WebKitNetworkProcess). */
export const childNamed = (pid, name) => childrenOf(pid).find((c) => readFileSync(`/proc/${c}/cmdline`, 'utf8').includes(name));
