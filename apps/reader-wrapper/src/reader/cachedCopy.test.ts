import { describe, expect, it } from 'vitest';
import type { ErrorType } from '@lumenleaf/new-reader';
import { dropsCachedCopy, EMPTY_FILE, type FailedStage } from './cachedCopy';

describe('dropping a book\'s cached copy', () => {
  it.each<[string, FailedStage, ErrorType | undefined, boolean]>([
    ['the engine refuses the file', 'engine', { type: 'DocumentError', error: new Error('Invalid PDF structure.') }, true],
    ['the loader finds the file empty', 'loader', { type: 'DownloadError', error: new Error(EMPTY_FILE) }, true],
    ['the server answers with an error', 'loader', { type: 'DownloadError', error: new Error('HTTP error: 500') }, false],
    ['the download is cancelled', 'loader', { type: 'DownloadError', error: new Error('Canceled') }, false],
    ['the cached file cannot be read', 'loader', { type: 'DownloadError', error: new Error('Permission denied (os error 13)') }, false],
    ['the book is not on the device while offline', 'loader', { type: 'OfflineNotCached' }, false],
    ['the book has no file', 'loader', { type: 'DocumentNotFound' }, false],
    ['the loader names an engine-like failure', 'loader', { type: 'DocumentError' }, false],
    ['nothing failed', 'engine', undefined, false],
  ])('%s: %s', (_, stage, failure, drops) => {
    expect(dropsCachedCopy(stage, failure)).toBe(drops);
  });
});
