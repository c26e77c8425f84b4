// The update prompt's state: checks on its timers, the offered update, and the install with its
// progress. The token is read afresh for every command, never captured when a timer is set.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  INITIAL_CHECK_DELAY_MS,
  POST_LOGIN_CHECK_DELAY_MS,
  RECHECK_INTERVAL_MS,
  rejectionText,
  shouldOffer,
  type UpdateInfo,
  type UpdatePhase,
  type UpdateProgress,
} from './updateRules';
import type { UpdaterShell } from './updaterShell';

export interface AppUpdaterState {
  phase: UpdatePhase;
  update: UpdateInfo | null;
  progress: UpdateProgress | null;
  error: string | null;
  install: () => void;
  dismiss: () => void;
}

export function useAppUpdater(accessToken: string | null, shell: UpdaterShell): AppUpdaterState {
  const [phase, setPhaseState] = useState<UpdatePhase>('idle');
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  const [error, setError] = useState<string | null>(null);

  // Asynchronous answers consult these, not the values their closure saw.
  const phaseRef = useRef<UpdatePhase>('idle');
  const tokenRef = useRef<string | null>(accessToken);
  const dismissedRef = useRef<string | null>(null);
  const updateRef = useRef<UpdateInfo | null>(null);
  tokenRef.current = accessToken;

  const setPhase = useCallback((next: UpdatePhase) => {
    phaseRef.current = next;
    setPhaseState(next);
  }, []);

  const check = useCallback(async () => {
    if (phaseRef.current !== 'idle') return;
    try {
      const info = await shell.check(tokenRef.current || null);
      if (phaseRef.current !== 'idle' || !shouldOffer(info, dismissedRef.current)) return;
      updateRef.current = info;
      setUpdate(info);
      setPhase('prompt');
    } catch (reason) {
      // Offline or behind a captive portal: nothing to tell the user.
      console.warn('Update check failed:', reason);
    }
  }, [shell, setPhase]);

  useEffect(() => {
    const first = setTimeout(check, INITIAL_CHECK_DELAY_MS);
    const again = setInterval(check, RECHECK_INTERVAL_MS);
    return () => {
      clearTimeout(first);
      clearInterval(again);
    };
  }, [check]);

  useEffect(() => {
    if (!accessToken) return;
    const afterSignIn = setTimeout(check, POST_LOGIN_CHECK_DELAY_MS);
    return () => clearTimeout(afterSignIn);
  }, [accessToken, check]);

  const install = useCallback(() => {
    setPhase('downloading');
    setProgress(null);
    setError(null);
    void (async () => {
      let unlisten: (() => void) | undefined;
      try {
        unlisten = await shell.onProgress(setProgress);
      } catch (reason) {
        console.warn('Update progress is not available:', reason);
      }
      try {
        await shell.downloadAndInstall(tokenRef.current || null);
        setPhase('installing');
      } catch (reason) {
        setError(rejectionText(reason));
        setPhase('error');
      } finally {
        unlisten?.();
      }
    })();
  }, [shell, setPhase]);

  const dismiss = useCallback(() => {
    dismissedRef.current = updateRef.current?.version ?? null;
    updateRef.current = null;
    setUpdate(null);
    setProgress(null);
    setError(null);
    setPhase('idle');
  }, [setPhase]);

  return { phase, update, progress, error, install, dismiss };
}
