// The "system browser" of the real-shell sign-in test, registered as the desktop's handler of http
// addresses. It answers what the program opens on the accounts server as a user would (signs in with
// the test's demo user, confirms a sign-out), keeps the accounts server's cookies between its runs like
// a browser profile, then opens the address the accounts server sent it to, the program's callback,
// with xdg-open, which starts the program a second time to hand it over.
import { execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { followAccountsFlow, type CookieJar } from '../../servers/src/accounts/httpLogin';

const url = process.argv[2] ?? '';
const home = process.env.HOME ?? '.';
const jarFile = join(home, 'test-browser-cookies.json');
const logFile = join(home, 'test-browser.log');

try {
  const jar: CookieJar = existsSync(jarFile) ? (JSON.parse(readFileSync(jarFile, 'utf8')) as CookieJar) : {};
  // Who "the user" is: the test writes it, and may change it between sign-ins.
  const credentials = JSON.parse(readFileSync(join(home, 'test-browser-user.json'), 'utf8')) as { email: string; password: string };
  const callback = await followAccountsFlow(url, { credentials, jar });
  writeFileSync(jarFile, JSON.stringify(jar));
  appendFileSync(logFile, `${new URL(url).pathname} -> ${new URL(callback).pathname}\n`);
  execFileSync('xdg-open', [callback], { stdio: 'ignore' });
} catch (error) {
  appendFileSync(logFile, `failed ${new URL(url).pathname}: ${error instanceof Error ? error.message : String(error)}\n`);
  process.exitCode = 1;
}
