import { useEffect } from 'react';

/** While `shouldWarn` holds, the browser asks the user to confirm leaving the page (with its own message). */
export function useWarnUserBeforeLeaving(shouldWarn: boolean): void {
  useEffect(() => {
    if (!shouldWarn) return;
    const warn = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      // Older engines show the prompt only when a return value is set.
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', warn, { capture: true });
    return () => window.removeEventListener('beforeunload', warn, { capture: true });
  }, [shouldWarn]);
}
