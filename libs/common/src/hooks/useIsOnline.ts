import { isNativeShell } from '@lumenleaf/shell-bridge';
import { useEffect, useState } from 'react';
import { loadedTransport, loadTransport } from '../platform/pageTransport';

/**
 * Whether the page is online. Inside the shell this is the transport's flag and nothing else: the
 * window's own network events reach the flag through the transport, which alone decides when the page
 * is back online, so every screen shows the same state and a change back is always shown. Outside the
 * shell, or in a build without a transport, the browser's events.
 */
export function useIsOnline(): boolean {
  const [online, setOnline] = useState(() => loadedTransport()?.getIsOnline() ?? navigator.onLine);

  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let ended = false;
    const goOffline = () => setOnline(false);
    const goOnline = () => setOnline(true);
    const followBrowser = () => {
      window.addEventListener('offline', goOffline);
      window.addEventListener('online', goOnline);
    };

    if (!isNativeShell()) followBrowser();
    else {
      void loadTransport().then((transport) => {
        if (ended) return;
        if (transport) {
          unsubscribe = transport.subscribeToOnlineState(setOnline);
          return;
        }
        setOnline(navigator.onLine);
        followBrowser();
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
