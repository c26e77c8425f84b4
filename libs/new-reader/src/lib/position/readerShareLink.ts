// The link to a place in a book from wherever the program runs: inside the shell the brand's web
// application (which opens it in the program where it is installed), never the shell's own address.
import { buildFlag, isNativeShell, isNuxeApp, readerLink, readerLinkBase } from '@lumenleaf/common';

export function readerShareLink(cloudId: string, bookId: string, location?: string | null): string {
  const base = readerLinkBase({ native: isNativeShell(), nuxe: isNuxeApp(), test: buildFlag('TEST_BUILD'), origin: window.location.origin });
  return readerLink(base, cloudId, bookId, location);
}
