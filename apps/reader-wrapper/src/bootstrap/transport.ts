// The request transport (libs/fetch-wrapper) is registered here; the services below it reach it only
// through this registration. Inside the shell it is loaded before the first render and told the
// accounts server's origin, which its online probe asks for.
import { isNativeShell, lmfLogger, loadTransport, provideTransport, type PageTransport } from '@lumenleaf/common';

// The transport's module, loaded on first use. From then on the window's network events feed its online
// flag, which every screen shows.
async function loadFetchWrapper(): Promise<PageTransport> {
  const transport = await import('@lumenleaf/fetch-wrapper');
  transport.followWindowConnectivity(window);
  return {
    getIsOnline: transport.getIsOnline,
    subscribeToOnlineState: transport.subscribeToOnlineState,
    verifyOnlineStatus: transport.verifyOnlineStatus,
    setOidcAuthorityUrl: transport.setOidcAuthorityUrl,
    setOnAuthFailure: transport.setOnAuthFailure,
    setAccessTokenProvider: transport.setAccessTokenProvider,
    clearAllTables: transport.clearAllTables,
    // Every user's queued changes: a sign-out empties the whole queue.
    countPendingChanges: async () => (await transport.listPendingChanges(undefined, 'pending')).length,
    // Sends everything that can still be sent (runs of 50 until one sends nothing), waiting for a run
    // already under way.
    replayPendingChanges: async () => void (await transport.replayBeforeSignOut()),
  };
}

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
