// Reader links from the shell: live `reader-deep-link` events while the signed-in frame is mounted
// (held until the frame is bootstrapped, a later one replacing an earlier), and the link the program was
// started with, asked for once after the first try of the first load.
//
// The shell keeps every link it delivers as its pending link too. A link the page has opened is taken
// out of the shell at once, and never opened again from the pending answer: otherwise a later
// `get_pending_deep_link` (this frame's, or the next sign-in's) would send the user back to a book they
// had already left.
import { lmfLogger } from '@lumenleaf/common';
import { invoke, isNativeShell, listen } from '@lumenleaf/shell-bridge';
import { useCallback, useEffect, useRef } from 'react';
import { useNavigate } from 'react-router-dom';
import { readerLinkPath } from './readerLinkPath';

export const READER_DEEP_LINK_EVENT = 'reader-deep-link';
export const GET_PENDING_DEEP_LINK = 'get_pending_deep_link';

export function useDeepLinkIntake({ bootstrapped, refreshing }: { bootstrapped: boolean; refreshing: boolean }): void {
  const navigate = useNavigate();
  const opened = useRef(new Set<string>());
  const waiting = useRef<string | undefined>(undefined);
  const bootstrappedNow = useRef(bootstrapped);
  const askedForPending = useRef(false);

  const open = useCallback(
    (link: string) => {
      opened.current.add(link);
      const path = readerLinkPath(link);
      if (path) navigate(path);
      // Take the shell's copy of a link already opened, so it is not handed over again later.
      void invoke<string | null>(GET_PENDING_DEEP_LINK).catch(() => undefined);
    },
    [navigate],
  );
  const openRef = useRef(open);
  openRef.current = open;

  useEffect(() => {
    if (!isNativeShell()) return;
    let stopped = false;
    let unlisten: (() => void) | undefined;
    void listen<string>(READER_DEEP_LINK_EVENT, ({ payload }) => {
      lmfLogger.log('Reader deep link received');
      if (typeof payload !== 'string') return;
      if (bootstrappedNow.current) {
        openRef.current(payload);
      } else {
        lmfLogger.log('App not bootstrapped yet, queuing deep link');
        waiting.current = payload;
      }
    }).then(
      (stop) => {
        if (stopped) stop();
        else unlisten = stop;
      },
      (error: unknown) => lmfLogger.error('Could not listen for reader deep links:', error),
    );
    return () => {
      stopped = true;
      unlisten?.();
    };
  }, []);

  useEffect(() => {
    bootstrappedNow.current = bootstrapped;
    const link = waiting.current;
    if (!bootstrapped || link === undefined) return;
    waiting.current = undefined;
    lmfLogger.log('App bootstrapped, processing the pending deep link');
    open(link);
  }, [bootstrapped, open]);

  useEffect(() => {
    if (!bootstrapped || refreshing || askedForPending.current || !isNativeShell()) return;
    askedForPending.current = true;
    invoke<string | null>(GET_PENDING_DEEP_LINK).then(
      (link) => {
        lmfLogger.log(`Pending deep link: ${link ? 'yes' : 'none'}`);
        if (!link || opened.current.has(link)) return;
        opened.current.add(link);
        const path = readerLinkPath(link);
        if (path) navigate(path);
      },
      (error: unknown) => lmfLogger.error('Error checking pending deep link:', error),
    );
  }, [bootstrapped, refreshing, navigate]);
}
