// Once the signed-in program has a quiet moment, the PDF engine loads and starts its worker: starting the
// engine is most of the time a first PDF book takes to open, and later books open without it.
import { useEffect } from 'react';
import { warmPDFEngine } from '@lumenleaf/new-reader';

const QUIET_WAIT_MS = 2_000;

export function useWarmPDFEngine(): void {
  useEffect(() => {
    const warm = () => void warmPDFEngine();
    // Not every web view has idle callbacks; a short wait after the first screen does as well.
    if (typeof window.requestIdleCallback === 'function') {
      const idle = window.requestIdleCallback(warm, { timeout: QUIET_WAIT_MS });
      return () => window.cancelIdleCallback(idle);
    }
    const timer = setTimeout(warm, QUIET_WAIT_MS);
    return () => clearTimeout(timer);
  }, []);
}
