// Work that warms something up runs in the page's first quiet moment after a screen shows, so that it
// never delays the screen itself.
import { useEffect } from 'react';

/** Runs `work` once the page is idle (at the latest after `timeoutMs`), again whenever `work` changes; nothing for none. */
export function useWhenIdle(work: (() => void) | undefined, timeoutMs: number): void {
  useEffect(() => {
    if (!work) return;
    // Not every web view has idle callbacks; a short wait after the screen shows does as well.
    if (typeof window.requestIdleCallback === 'function') {
      const idle = window.requestIdleCallback(work, { timeout: timeoutMs });
      return () => window.cancelIdleCallback(idle);
    }
    const timer = setTimeout(work, timeoutMs);
    return () => clearTimeout(timer);
  }, [work, timeoutMs]);
}
