// What the benchmarks share: the middle and the tail of a set of timings, runs taken in turns with
// their reference, the machine's load while they ran, and the memory of the shell's processes as
// /proc tells it.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** The p-th percentile by the nearest rank. */
export const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil((p / 100) * xs.length) - 1)];

/**
 * Runs each contender once a round, in the order given, for `rounds` rounds (A B A B ...), so that a
 * busy moment of the machine falls on all of them alike; answers each one's figures by name.
 */
export async function inTurns(rounds, contenders) {
  const figures = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
  for (let round = 0; round < rounds; round++) {
    for (const [name, run] of Object.entries(contenders)) figures[name].push(await run(round));
  }
  return figures;
}

/** The machine's load averages over 1, 5 and 15 minutes, and its processors: the figures' weather. */
export function loadNote() {
  const [one, five, fifteen] = loadavg();
  return `load ${one.toFixed(1)} / ${five.toFixed(1)} / ${fifteen.toFixed(1)} on ${cpus().length} processors`;
}

/** A figure next to its reference: "x.xx ×". */
export const ratio = (figure, reference) => `${(figure / reference).toFixed(2)} ×`;

/** A list of timings in ms, as printed after a median. */
export const listMs = (xs, digits = 0) => xs.map((x) => x.toFixed(digits)).join(', ');

/** Resident memory now and at its peak, in bytes. */
export function memoryOf(pid) {
  const text = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(new RegExp(`${key}:\\s+(\\d+)`).exec(text)[1]);
  return { rss: kb('VmRSS') * 1024, peak: kb('VmHWM') * 1024 };
}

/** Starts a process's peak afresh at its present resident memory (as root, or for one's own processes). */
export function resetPeak(pid) {
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

/** Proportional set size: the process's share of the memory it holds, shared pages split among their users. */
export function pssOf(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Pss:\s+(\d+)/m.exec(text)[1]) * 1024;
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
