// The request transport as one script that sets `window.lmfTransport`.
import { libraryBundle } from './libraryBundle.mjs';

/** Built once per process. */
export function transportBundle() {
  return libraryBundle('libs/fetch-wrapper/src/index.ts', 'lmfTransport');
}
