// The cache folder through the shell's file-system and path services, relative to the
// application-data folder, and the asset URLs that let the web view read cached files from disk.
import { convertFileSrc, invoke, type FileProtocol } from '@lumenleaf/shell-bridge';
import { cacheFilePath, CACHE_FOLDER } from './cacheFileName';
import { registries } from './registries';

const BASE = { baseDir: 'AppData' } as const;

function pathOf(name: string): string {
  const path = cacheFilePath(name);
  if (!path) throw new Error(`Not a cache file name: ${name}`);
  return path;
}

/** Whether `lumenleaf/<name>` exists; a name the cache never holds does not. Rejects when the bridge fails. */
export async function cacheFileExists(name: string): Promise<boolean> {
  const path = cacheFilePath(name);
  if (!path) return false;
  return invoke<boolean>('plugin:fs|exists', { path, options: BASE });
}

export interface CacheFileStat {
  isFile: boolean;
  size: number;
}

export function statCacheFile(name: string): Promise<CacheFileStat> {
  return invoke<CacheFileStat>('plugin:fs|stat', { path: pathOf(name), options: BASE });
}

export async function readCacheFile(name: string): Promise<Uint8Array> {
  const bytes = await invoke<ArrayBuffer>('plugin:fs|read_file', { path: pathOf(name), options: BASE });
  return new Uint8Array(bytes);
}

export async function removeCacheFile(name: string): Promise<void> {
  await invoke('plugin:fs|remove', { path: pathOf(name), options: BASE });
}

function appDataDirPath(): Promise<string> {
  const shared = registries();
  if (!shared.__lmf_appDataDirPath) {
    const asked = invoke<string>('plugin:path|resolve_directory', { directory: 'AppData' });
    shared.__lmf_appDataDirPath = asked;
    // A failed answer is not kept, so the next caller asks again.
    asked.catch(() => {
      if (shared.__lmf_appDataDirPath === asked) shared.__lmf_appDataDirPath = undefined;
    });
  }
  return shared.__lmf_appDataDirPath;
}

/** The URL of a cached file that the web view loads from disk: the asset scheme, or the media server. */
export async function cacheFileUrl(name: string, protocol: FileProtocol = 'asset'): Promise<string> {
  pathOf(name);
  const folder = await appDataDirPath();
  const path = await invoke<string>('plugin:path|join', { paths: [folder, CACHE_FOLDER, name] });
  return convertFileSrc(path, protocol);
}
