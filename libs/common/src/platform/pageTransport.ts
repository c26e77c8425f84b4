// The request transport (libs/fetch-wrapper) sits above this library, so the services here reach it
// through a loader that the application registers at start (`provideTransport`); the transport module
// is loaded the first time someone needs it. Without a registered transport (tests, a build without
// one) the online state is the browser's and the sign-in works without the offline cache.
import { isNativeShell } from '@lumenleaf/shell-bridge';

/** The page's one online flag, decided by what real requests meet and a probe of the accounts server. */
export interface TransportOnlineState {
  getIsOnline(): boolean;
  /** Calls the listener at once with the current flag, then on each change; answers the unsubscriber. */
  subscribeToOnlineState(listener: (online: boolean) => void): () => void;
  /** Probes the accounts server and updates the state; resolves with the result. */
  verifyOnlineStatus(): Promise<boolean>;
}

/** What the sign-in gives the transport and asks of it. */
export interface TransportSession {
  /** The accounts server whose discovery document the online probe asks for. */
  setOidcAuthorityUrl(authority: string): void;
  /** Called after a 401 once the network is known to be up; null withdraws it. */
  setOnAuthFailure(handler: (() => Promise<void>) | null): void;
  /** Gives the access token to send, refreshed when about to expire; null withdraws it. */
  setAccessTokenProvider(provider: (() => Promise<string | null>) | null): void;
  /** Empties every table of the offline cache and the queue of offline changes. */
  clearAllTables(): Promise<void>;
  /** Changes made offline that have not reached the server yet. */
  countPendingChanges?(): Promise<number>;
  /** Sends the queued offline changes now; resolves when the run has ended. */
  replayPendingChanges?(): Promise<void>;
}

export type PageTransport = TransportOnlineState & TransportSession;

let loader: (() => Promise<PageTransport>) | undefined;
let loaded: PageTransport | undefined;
let loading: Promise<PageTransport | undefined> | undefined;

export function provideTransport(load: (() => Promise<PageTransport>) | undefined): void {
  loader = load;
  loaded = undefined;
  loading = undefined;
}

/** The transport if it has been loaded already. */
export function loadedTransport(): PageTransport | undefined {
  return loaded;
}

/** Loads the transport on first use; undefined when none is registered or it fails to load. */
export function loadTransport(): Promise<PageTransport | undefined> {
  if (!loader) return Promise.resolve(undefined);
  loading ??= loader().then(
    (transport) => (loaded = transport),
    () => undefined,
  );
  return loading;
}

/** Inside the shell the transport's connectivity probe; in a browser the browser's own flag. */
export async function verifyOnlineStatus(): Promise<boolean> {
  if (isNativeShell()) {
    const transport = await loadTransport();
    if (transport) return transport.verifyOnlineStatus();
  }
  return navigator.onLine;
}
