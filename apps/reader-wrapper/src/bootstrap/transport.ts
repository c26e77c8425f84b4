// The request transport (libs/fetch-wrapper) is registered here; the services below it reach it only
// through this registration. Inside the shell it is loaded before the first render and told the
// accounts server's origin, which its online probe asks for.
import { isNativeShell, lmfLogger, loadTransport, provideTransport, type PageTransport } from '@lumenleaf/common';

// The transport's module, loaded on first use. Until libs/fetch-wrapper exists the page runs without
// one: the browser's online flag, no offline cache, no change queue.
const loadFetchWrapper: (() => Promise<PageTransport>) | undefined = undefined;

export async function initializeTransport(authority: string): Promise<void> {
  const load = loadFetchWrapper;
  provideTransport(
    load &&
      (async () => {
        try {
          return await load();
        } catch (error) {
          lmfLogger.error('Failed to initialize fetch-wrapper:', error);
          throw error;
        }
      }),
  );
  if (!isNativeShell()) return;
  const transport = await loadTransport();
  try {
    transport?.setOidcAuthorityUrl(authority);
  } catch (error) {
    lmfLogger.error('Failed to initialize fetch-wrapper:', error);
  }
}
