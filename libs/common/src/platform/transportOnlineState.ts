// The request transport owns the page's online state inside the shell. It sits above this library, so
// it is reached through a loader that the application registers at start; the transport module is then
// loaded the first time someone asks about the online state.
import { isNativeShell } from '@lumenleaf/shell-bridge';

export interface TransportOnlineState {
  getIsOnline(): boolean;
  subscribeToOnlineState(listener: (online: boolean) => void): () => void;
  /** Probes the accounts server and updates the state; resolves with the result. */
  verifyOnlineStatus(): Promise<boolean>;
}

let loader: (() => Promise<TransportOnlineState>) | undefined;
let loaded: TransportOnlineState | undefined;
let loading: Promise<TransportOnlineState | undefined> | undefined;

export function provideTransportOnlineState(load: (() => Promise<TransportOnlineState>) | undefined): void {
  loader = load;
  loaded = undefined;
  loading = undefined;
}

/** The transport's state if it has been loaded already. */
export function loadedTransportOnlineState(): TransportOnlineState | undefined {
  return loaded;
}

/** Loads the transport's state on first use; undefined when no transport is registered or it fails to load. */
export function loadTransportOnlineState(): Promise<TransportOnlineState | undefined> {
  if (!loader) return Promise.resolve(undefined);
  loading ??= loader().then(
    (state) => (loaded = state),
    () => undefined,
  );
  return loading;
}

/** Inside the shell the transport's connectivity probe; in a browser the browser's own flag. */
export async function verifyOnlineStatus(): Promise<boolean> {
  if (isNativeShell()) {
    const transport = await loadTransportOnlineState();
    if (transport) return transport.verifyOnlineStatus();
  }
  return navigator.onLine;
}
