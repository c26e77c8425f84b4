// When a book's cached copy is bad and has to go: a file the engine refuses, or an empty one, would
// otherwise be served from the cache for ever, and Retry or a new opening would fail on the same bytes
// without asking the server again. Any other failure (no network, an HTTP error, a cancelled download)
// says nothing against the copy on disk, which may be the only one the reader has.
import type { ErrorType } from '@lumenleaf/new-reader';

/** The loader's failure for a file of no bytes. */
export const EMPTY_FILE = 'Processed PDF data is empty';

/** Who failed: the loader preparing the file, or the engine opening what the loader handed over. */
export type FailedStage = 'loader' | 'engine';

export function dropsCachedCopy(stage: FailedStage, failure: ErrorType | undefined): boolean {
  if (!failure) return false;
  if (stage === 'engine') return failure.type === 'DocumentError';
  return failure.type === 'DownloadError' && failure.error instanceof Error && failure.error.message === EMPTY_FILE;
}
