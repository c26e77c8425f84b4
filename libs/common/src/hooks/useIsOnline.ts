import { isNativeShell } from '@lumenleaf/shell-bridge';
import { useEffect, useState } from 'react';
import { loadedTransport, loadTransport } from '../platform/pageTransport';

/**
 * Whether the page is online. Inside the shell the transport decides: a window `offline` event turns it
 * false at once, but only the transport (after a good answer or probe) turns it true again, since the
 * browser's `online` event says nothing about the school's proxy or the accounts server.
 */
export function useIsOnline(): boolean {
  const [online, setOnline] = useState(() => loadedTransport()?.getIsOnline() ?? navigator.onLine);

  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let ended = false;
    const goOffline = () => setOnline(false);
    const goOnline = () => setOnline(true);
    const native = isNativeShell();

    window.addEventListener('offline', goOffline);
    if (!native) window.addEventListener('online', goOnline);
    if (native) {
      void loadTransport().then((transport) => {
        if (ended) return;
        if (!transport) {
          // No transport in this build: the browser's events are all there is.
          window.addEventListener('online', goOnline);
          return;
        }
        setOnline(transport.getIsOnline());
        unsubscribe = transport.subscribeToOnlineState(setOnline);
      });
    }
    return () => {
      ended = true;
      unsubscribe?.();
      window.removeEventListener('offline', goOffline);
      window.removeEventListener('online', goOnline);
    };
  }, []);

  return online;
}
