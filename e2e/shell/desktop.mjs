// What a desktop user does to the shell's window, for the tests: desktop.py's close, key and shot, and
// the colour of one pixel of a shot.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { desktopEnv } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));

/** close, key NAME or shot FILE, on the window of process `pid` (desktop.py). */
export function desktop(shell, pid, ...action) {
  execFileSync('python3', [join(here, 'desktop.py'), action[0], String(pid), ...action.slice(1)], { env: desktopEnv(shell) });
}

/** The red, green and blue of one pixel of a binary PPM image. */
export function pixel(file, x, y) {
  const bytes = readFileSync(file);
  let at = 0;
  const fields = [];
  while (fields.length < 4) {
    let field = '';
    while (bytes[at] > 32) field += String.fromCharCode(bytes[at++]);
    at++;
    fields.push(field);
  }
  const width = Number(fields[1]);
  const offset = at + 3 * (y * width + x);
  return [...bytes.subarray(offset, offset + 3)];
}
