// For tests: a stand-in shell whose file-system and path services work on a real temporary folder
// (the application-data folder), and whose download commands serve bytes the test hands them and
// write the cache file behind, as the shell does. A download can be held open to test cancelling.
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { ShellEvent } from '@lumenleaf/shell-bridge';

type Handler = (event: ShellEvent<unknown>) => void;
type Args = Record<string, unknown>;

export interface FileCacheShell {
  /** The application-data folder. */
  appData: string;
  calls: { command: string; args: Args }[];
  /** The bytes the shell downloads for a URL; a text is the download's failure. */
  serve(url: string, body: Uint8Array | string): void;
  /** Holds every download until `release` is called (or the download is cancelled). */
  hold(): void;
  release(): void;
  /** Writes a cache file as an earlier download would have. */
  cache(name: string, bytes: Uint8Array): void;
  emit(event: string, payload: unknown): void;
  /** Answers other commands (e.g. app_fetch). */
  answer(command: string, answer: (args: Args) => unknown): void;
  remove(): void;
}

export function installFileCacheShell(): FileCacheShell {
  const appData = mkdtempSync(join(tmpdir(), 'lumenleaf-cache-'));
  const served = new Map<string, Uint8Array | string>();
  const answers = new Map<string, (args: Args) => unknown>([['should_use_proxy_fetch', () => false]]);
  const listeners = new Map<string, Set<Handler>>();
  const cancelled = new Set<string>();
  const calls: FileCacheShell['calls'] = [];
  let held: Promise<void> | undefined;
  let releaseHeld: (() => void) | undefined;
  const waiting = new Map<string, () => void>();

  const inAppData = (args: Args) => {
    const options = args.options as { baseDir?: string } | undefined;
    if (options?.baseDir !== 'AppData') throw 'expected a path under AppData';
    return join(appData, String(args.path));
  };
  const emit = (event: string, payload: unknown) => {
    for (const handler of [...(listeners.get(event) ?? [])]) handler({ event, payload });
  };
  const download = async (args: Args): Promise<Uint8Array> => {
    const id = String(args.id);
    if (held) {
      await Promise.race([held, new Promise<void>((stop) => waiting.set(id, stop))]);
      waiting.delete(id);
    }
    if (cancelled.has(id)) throw 'Canceled';
    const body = served.get(String(args.url));
    if (body === undefined) throw 'Failed to send request: error sending request for url';
    if (typeof body === 'string') throw body;
    emit('download-progress', { bytes_received: body.length, total_bytes: body.length, percentage: 100, id });
    return body;
  };
  const writeBehind = (name: string, bytes: Uint8Array) => {
    mkdirSync(join(appData, 'lumenleaf'), { recursive: true });
    writeFileSync(join(appData, 'lumenleaf', name), bytes);
  };

  const commands: Record<string, (args: Args) => unknown> = {
    'plugin:fs|exists': (args) => existsSync(inAppData(args)),
    'plugin:fs|stat': (args) => {
      const path = inAppData(args);
      if (!existsSync(path)) throw `failed to get metadata of path: ${path} with error: No such file or directory`;
      const info = statSync(path);
      return { isFile: info.isFile(), size: info.size };
    },
    'plugin:fs|read_file': (args) => {
      const bytes = readFileSync(inAppData(args));
      return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    },
    'plugin:fs|remove': (args) => rmSync(inAppData(args)),
    'plugin:path|resolve_directory': () => appData,
    'plugin:path|join': (args) => join(...(args.paths as string[])),
    cancel_download: (args) => {
      cancelled.add(String(args.id));
      waiting.get(String(args.id))?.();
      return null;
    },
    download_file_to_memory: async (args) => {
      const bytes = await download(args);
      setTimeout(() => writeBehind(String(args.filename), bytes), 0);
      return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    },
    download_file: async (args) => {
      try {
        const bytes = await download(args);
        writeBehind(String(args.filename), bytes);
        return { success: true, file_path: join(appData, 'lumenleaf', String(args.filename)), error: null };
      } catch (error) {
        return { success: false, file_path: null, error: String(error) };
      }
    },
  };

  window.__LMF_SHELL__ = {
    async invoke(command, args = {}) {
      calls.push({ command, args });
      const run = commands[command] ?? answers.get(command);
      if (!run) throw `Command ${command} not found`;
      return run(args);
    },
    async listen(event, handler) {
      let handlers = listeners.get(event);
      if (!handlers) listeners.set(event, (handlers = new Set()));
      handlers.add(handler as Handler);
      return () => handlers.delete(handler as Handler);
    },
    convertFileSrc: (path, protocol = 'asset') => `${protocol}://localhost/${encodeURIComponent(path)}`,
  };

  return {
    appData,
    calls,
    serve: (url, body) => void served.set(url, body),
    hold() {
      held = new Promise((done) => (releaseHeld = done));
    },
    release() {
      releaseHeld?.();
      held = undefined;
    },
    cache: writeBehind,
    emit,
    answer: (command, answer) => void answers.set(command, answer),
    remove() {
      delete window.__LMF_SHELL__;
      rmSync(appData, { recursive: true, force: true });
    },
  };
}
