// The browser the page tests drive: the Chromium named by the setting LMF_CHROMIUM, else the first
// `chromium` (or a Chrome) on PATH. Playwright never downloads a browser of its own here.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

const NAMES = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];

function executable(path: string): boolean {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

export function findChromium(): string {
  const configured = process.env.LMF_CHROMIUM;
  if (configured) {
    if (!executable(configured)) throw new Error(`LMF_CHROMIUM names no executable: ${configured}`);
    return configured;
  }
  for (const dir of (process.env.PATH ?? '').split(delimiter).filter(Boolean)) {
    for (const name of NAMES) {
      const candidate = join(dir, name);
      if (executable(candidate)) return candidate;
    }
  }
  throw new Error('No Chromium found: install it (Debian package chromium) or set LMF_CHROMIUM to its path');
}

// Without these, Chromium keeps calling home from a machine with no network, and fails slowly doing so.
export const quietChromiumArgs = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
