// Signing in for page tests. Two ways:
// - the real road: the page runs with the shell double, whose URL opener hands each address to a
//   "system browser" (a browser context of its own); the test signs in there and delivers the
//   accounts server's redirect to the program's scheme as the shell's `oauth-callback` event;
// - quickly: `startSignedIn` puts a user signed in over HTTP (the control endpoint) into local storage
//   before the page loads, exactly where the page keeps its signed-in user.
import { failureText, SqlBridge } from '@lumenleaf/servers/sqlBridge';
import { installShellDouble } from '@lumenleaf/shell-bridge/double';
import { expect, type APIRequestContext, type Browser, type BrowserContext, type Page } from '@playwright/test';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { ServersClient, SignedInTokens } from './fixtures';

export const DEMO_PASSWORD = process.env.LMF_DEMO_PASSWORD || 'lumenleaf-demo';
export const NATIVE_SCHEME = 'com.lumenleaf.nativeapp://';

function payloadOf(jwt: string): Record<string, unknown> {
  return JSON.parse(Buffer.from(jwt.split('.')[1]!, 'base64url').toString('utf8')) as Record<string, unknown>;
}

/** The local-storage entry of a signed-in user, in the sign-in client's stored form. */
export function storedUser(tokens: SignedInTokens, options: { expiresAt?: number } = {}): { key: string; value: string } {
  const { iss: _iss, aud: _aud, exp: _exp, iat: _iat, nbf: _nbf, jti: _jti, auth_time: _at, nonce: _n, at_hash: _h, ...profile } = payloadOf(tokens.idToken);
  const expiresAt = options.expiresAt ?? (payloadOf(tokens.accessToken).exp as number);
  return {
    key: `oidc.user:${tokens.authority}:${tokens.clientId}`,
    value: JSON.stringify({
      id_token: tokens.idToken,
      session_state: null,
      access_token: tokens.accessToken,
      refresh_token: tokens.refreshToken,
      token_type: tokens.tokenType,
      scope: tokens.scope,
      profile,
      expires_at: expiresAt,
    }),
  };
}

/** Starts the page signed in as the demo user (before its first load); answers the tokens put there. */
export async function startSignedIn(page: Page, servers: ServersClient, email: string, options: { expiresAt?: number } = {}) {
  const tokens = await servers.signIn(email);
  const entry = storedUser(tokens, options);
  // Only on the first load: later loads find what the page itself stored.
  await page.addInitScript(({ key, value }) => {
    if (!sessionStorage.getItem('test-signed-in')) {
      localStorage.setItem(key, value);
      sessionStorage.setItem('test-signed-in', '1');
    }
  }, entry);
  return tokens;
}

export interface ShellDoubleHandle {
  /** Every address the page asked the shell to open, in order. */
  opened: string[];
  /** The next address the page opens (or the first not yet taken). */
  nextOpened(): Promise<string>;
  emit(event: string, payload: unknown): Promise<void>;
}

/**
 * Runs the page "inside the shell": the bridge double, with its URL opener reporting to the test and
 * its SQL bridge on real SQLite in a folder of the page's own.
 */
export async function withShellDouble(page: Page): Promise<ShellDoubleHandle> {
  const opened: string[] = [];
  let taken = 0;
  const waiting: Array<() => void> = [];
  await page.exposeFunction('__lmfTestOpenUrl', (url: string) => {
    opened.push(url);
    for (const wake of waiting.splice(0)) wake();
  });
  const folder = mkdtempSync(join(tmpdir(), 'lumenleaf-page-'));
  const sql = new SqlBridge(folder);
  page.once('close', () => {
    sql.close();
    rmSync(folder, { recursive: true, force: true });
  });
  await page.exposeFunction('__lmfTestSql', (name: string, args: Record<string, unknown>) => {
    try {
      return { answer: sql.command(name, args) };
    } catch (error) {
      return { failure: failureText(error) };
    }
  });
  await page.addInitScript(installShellDouble, { answers: { get_pending_deep_link: null, should_use_proxy_fetch: false } });
  await page.addInitScript(() => {
    type TestHooks = {
      __lmfTestOpenUrl(url: string): Promise<void>;
      __lmfTestSql(name: string, args: unknown): Promise<{ answer?: unknown; failure?: string }>;
    };
    const hooks = window as unknown as TestHooks;
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    double.invoke = async (command, args, bytes) => {
      if (command.startsWith('plugin:sql|')) {
        double.calls.push({ command, args });
        const result = await hooks.__lmfTestSql(command.slice('plugin:sql|'.length), args ?? {});
        if (result.failure !== undefined) throw result.failure;
        return result.answer;
      }
      if (command !== 'plugin:opener|open_url') return answer(command, args, bytes);
      double.calls.push({ command, args });
      await hooks.__lmfTestOpenUrl((args as { url: string }).url);
      return null;
    };
  });
  return {
    opened,
    async nextOpened() {
      while (opened.length <= taken) await new Promise<void>((resolve) => waiting.push(resolve));
      return opened[taken++]!;
    },
    async emit(event, payload) {
      await page.evaluate(([name, value]) => window.__LMF_SHELL_DOUBLE__!.emit(name, value), [event, payload] as const);
    },
  };
}

/**
 * The shell's `app_fetch` command, answered from the test's side as the shell answers it: the request
 * sent outside the page, the answer's status, headers and base64 body. The page takes that road when
 * the shell reports a system proxy.
 */
export interface NativeHttpExchange {
  url: URL;
  method: string;
  headers: [string, string][];
  body: Buffer | undefined;
  status: number;
}

/**
 * `onExchange`: told of each request with its answer's status before the page gets the answer, for tests
 * that read what was sent or hold an answer back (the page waits for a promise it returns).
 * `chosen`: a fault of the test's choosing in place of the server's answer (undefined lets the request through).
 */
export async function withNativeHttp(
  page: Page,
  onExchange?: (exchange: NativeHttpExchange) => void | Promise<void>,
  chosen?: (url: URL, method: string, send: () => Promise<Response>) => Promise<Response | undefined> | Response | undefined,
): Promise<URL[]> {
  const sent: URL[] = [];
  await page.exposeFunction('__lmfTestAppFetch', async (request: { url: string; method: string; headers: [string, string][]; body_b64: string | null }) => {
    sent.push(new URL(request.url));
    const body = request.body_b64 === null ? undefined : Buffer.from(request.body_b64, 'base64');
    const send = () => fetch(request.url, { method: request.method, headers: request.headers, body });
    const answer = (await chosen?.(new URL(request.url), request.method, send)) ?? (await send());
    await onExchange?.({ url: new URL(request.url), method: request.method, headers: request.headers, body, status: answer.status });
    return { status: answer.status, headers: [...answer.headers.entries()], body_b64: Buffer.from(await answer.arrayBuffer()).toString('base64') };
  });
  await page.addInitScript(() => {
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    const hooks = window as unknown as { __lmfTestAppFetch(request: unknown): Promise<unknown> };
    // The body travels beside the record as bytes; over to the test's side it goes as base64.
    const base64 = async (bytes: ArrayBuffer | ArrayBufferView | Blob) => {
      const all = new Uint8Array(await new Blob([bytes as BlobPart]).arrayBuffer());
      let text = '';
      for (let at = 0; at < all.length; at += 0x8000) text += String.fromCharCode(...all.subarray(at, at + 0x8000));
      return btoa(text);
    };
    double.invoke = async (command, args, bytes) => {
      if (command === 'should_use_proxy_fetch') return true;
      if (command === 'app_fetch') {
        const request = (args as { request: { body_b64: string | null } }).request;
        return hooks.__lmfTestAppFetch(bytes === undefined ? request : { ...request, body_b64: await base64(bytes) });
      }
      return answer(command, args, bytes);
    };
  });
  return sent;
}

/**
 * The user's system browser: its own context, so the accounts server's session cookies are its own.
 * `follow` opens an address there and answers where the accounts server finally sends the browser,
 * the program's callback address, which a real browser would hand to the program.
 */
export class SystemBrowser {
  private constructor(private readonly context: BrowserContext) {}

  static async open(browser: Browser): Promise<SystemBrowser> {
    return new SystemBrowser(await browser.newContext());
  }

  private async follow(url: string, act: (tab: Page) => Promise<void>): Promise<string> {
    const tab = await this.context.newPage();
    try {
      const leaving = tab.waitForResponse((answer) => (answer.headers().location ?? '').startsWith(NATIVE_SCHEME));
      await tab.goto(url);
      await act(tab);
      return (await leaving).headers().location!;
    } finally {
      await tab.close();
    }
  }

  /** A tab of the browser on `url`, left to the test. */
  async openTab(url: string): Promise<Page> {
    const tab = await this.context.newPage();
    await tab.goto(url);
    return tab;
  }

  /** Signs in on the accounts server's form. */
  signIn(url: string, email: string, password = DEMO_PASSWORD): Promise<string> {
    return this.follow(url, async (tab) => {
      await tab.getByLabel('Email').fill(email);
      await tab.getByLabel('Password').fill(password);
      await tab.getByRole('button', { name: 'Sign in' }).click();
    });
  }

  /** Confirms the sign-out on the accounts server's page. */
  signOut(url: string): Promise<string> {
    return this.follow(url, async (tab) => {
      await tab.getByRole('button', { name: 'Sign out' }).click();
    });
  }

  close(): Promise<void> {
    return this.context.close();
  }
}

const NO_ANSWER = 'Failed to send request: error sending request for url (connection refused)';

/** From the next load of the page on, the shell gets no answer from the network. */
export const takeTheNetworkDown = (page: Page) => page.evaluate(() => sessionStorage.setItem('test-network-down', '1'));

/**
 * The shell's file cache as the page meets it on a device without the book: nothing cached, and
 * `download_file_to_memory` fetching the file from the test's side, with a progress event of its own
 * id. With the network down, that and every `app_fetch` fail as the shell fails without an answer.
 * Answers the addresses downloaded.
 */
export async function withShellDownloads(page: Page): Promise<string[]> {
  const downloaded: string[] = [];
  await page.exposeFunction('__lmfTestDownload', async (url: string) => {
    downloaded.push(url);
    const answer = await fetch(url);
    if (answer.status !== 200) throw new Error(`HTTP error: ${answer.status}`);
    return Buffer.from(await answer.arrayBuffer()).toString('base64');
  });
  await page.addInitScript((noAnswer) => {
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    const hooks = window as unknown as { __lmfTestDownload(url: string): Promise<string> };
    const down = sessionStorage.getItem('test-network-down') === '1';
    double.invoke = async (command, args, sent) => {
      if (command === 'plugin:fs|exists') return false;
      if (command === 'app_fetch' && down) throw noAnswer;
      if (command !== 'download_file_to_memory') return answer(command, args, sent);
      double.calls.push({ command, args });
      if (down) throw noAnswer;
      const { id, url } = args as { id: string; url: string };
      const bytes = Uint8Array.from(atob(await hooks.__lmfTestDownload(url)), (c) => c.charCodeAt(0));
      double.emit('download-progress', { bytes_received: bytes.length, total_bytes: bytes.length, percentage: 100, id });
      return bytes.buffer;
    };
  }, NO_ANSWER);
  return downloaded;
}

/**
 * The shell's file cache, kept in the page for the page's life: the file-system and path services on
 * the cache folder, and `download_file_to_memory` writing the file behind, as the shell does. Media go
 * to the content service directly (`download_file` declines), since no asset scheme serves them here.
 * `cached` puts files into the cache first, as earlier downloads would have: name to bytes.
 */
export async function withFileCache(page: Page, cached: Record<string, Uint8Array> = {}): Promise<void> {
  const seed = Object.entries(cached).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')] as const);
  await page.addInitScript((earlier) => {
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    const files = new Map<string, ArrayBuffer>(
      earlier.map(([name, base64]) => [`lumenleaf/${name}`, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer]),
    );
    const path = (args: unknown) => String((args as { path?: unknown } | undefined)?.path ?? '');
    double.invoke = async (command, args, bytes) => {
      switch (command) {
        case 'plugin:path|resolve_directory':
          return '/app-data';
        case 'plugin:path|join':
          return ((args as { paths: string[] }).paths ?? []).join('/');
        case 'plugin:fs|exists':
          return files.has(path(args));
        case 'plugin:fs|stat': {
          const file = files.get(path(args));
          if (!file) throw 'No such file or directory (os error 2)';
          return { isFile: true, size: file.byteLength };
        }
        case 'plugin:fs|read_file': {
          const file = files.get(path(args));
          if (!file) throw 'No such file or directory (os error 2)';
          return file.slice(0);
        }
        case 'plugin:fs|remove':
          files.delete(path(args));
          return null;
        case 'plugin:fs|mkdir':
        case 'cancel_download':
          return null;
        case 'download_file':
          return { success: false, error: 'Not kept in this test shell' };
        case 'download_file_to_memory': {
          double.calls.push({ command, args });
          const { url, filename } = args as { url: string; filename: string };
          const response = await fetch(url);
          if (!response.ok) throw `HTTP error: ${response.status}`;
          const bytes = await response.arrayBuffer();
          files.set(`lumenleaf/${filename}`, bytes.slice(0));
          return bytes;
        }
        default:
          return answer(command, args, bytes);
      }
    };
  }, seed);
}

/** Makes an item of the user's own content from a test book of the content service; answers its id. */
export async function addOwnBook(request: APIRequestContext, servers: ServersClient, email: string, file: string, title: string): Promise<string> {
  const answer = await request.post(`${servers.url('api')}/api/lmf/v14/update/book/wc`, {
    headers: { Authorization: `Bearer ${await servers.tokenFor(email)}` },
    data: { title, type: 'EBook', cloudIds: [], downloadURI: `${servers.url('content')}/fixtures/${file}`, options: { printable: false, comments: false } },
  });
  expect(answer.ok()).toBe(true);
  return ((await answer.json()) as { result: { id: string } }).result.id;
}
