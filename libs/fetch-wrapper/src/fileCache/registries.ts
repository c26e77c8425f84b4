// Page-wide registries of the file cache, kept on the window so the whole page shares one set even
// when more than one bundle of this module is loaded.

export interface ResolveSemaphore {
  waiting: (() => void)[];
  inFlight: number;
  max: number;
}

export interface FileCacheRegistries {
  /** URL → id of the file-cache road's native download in progress. */
  __lmf_downloadIds: Map<string, string>;
  /** Media source → its final displayable URL (asset URLs only). */
  __lmf_resolvedMediaUrls: Map<string, string>;
  /** Media source → its resolution in progress. */
  __lmf_pendingResolutions: Map<string, Promise<string>>;
  __lmf_resolveSemaphore: ResolveSemaphore;
  /** The application-data folder's absolute path, asked once. */
  __lmf_appDataDirPath?: Promise<string>;
  /** Cache file names confirmed to exist on disk. */
  __lmf_knownExisting: Set<string>;
}

export const MAX_PARALLEL_MEDIA_RESOLUTIONS = 8;

type RegistryWindow = Partial<FileCacheRegistries>;

export function registries(): FileCacheRegistries {
  const w = window as unknown as RegistryWindow;
  w.__lmf_downloadIds ??= new Map();
  w.__lmf_resolvedMediaUrls ??= new Map();
  w.__lmf_pendingResolutions ??= new Map();
  w.__lmf_resolveSemaphore ??= { waiting: [], inFlight: 0, max: MAX_PARALLEL_MEDIA_RESOLUTIONS };
  w.__lmf_knownExisting ??= new Set();
  return w as FileCacheRegistries;
}

/** Runs `work` once fewer than the semaphore's maximum are in flight; the waiting start in order. */
export async function underSemaphore<T>(work: () => Promise<T>): Promise<T> {
  const semaphore = registries().__lmf_resolveSemaphore;
  if (semaphore.inFlight >= semaphore.max) {
    await new Promise<void>((start) => semaphore.waiting.push(start));
  } else {
    semaphore.inFlight++;
  }
  try {
    return await work();
  } finally {
    const next = semaphore.waiting.shift();
    // The slot passes straight to the next one waiting, so the count never dips below the limit.
    if (next) next();
    else semaphore.inFlight--;
  }
}

/** A fresh id for one native download: the time in milliseconds, "-", and a random fraction. */
export function newDownloadId(): string {
  return `${Date.now()}-${Math.random()}`;
}
