// The first paint of the clouds list, marked once per page on the performance timeline for the library
// benchmark: a task posted from the next animation frame runs after that frame has been drawn.
import { useEffect } from 'react';

export const LIBRARY_PAINTED_MARK = 'lmf-library-painted';

export function useMarkFirstPaint(): void {
  useEffect(() => {
    if (performance.getEntriesByName(LIBRARY_PAINTED_MARK).length) return;
    const frame = requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        if (!performance.getEntriesByName(LIBRARY_PAINTED_MARK).length) performance.mark(LIBRARY_PAINTED_MARK);
      };
      channel.port2.postMessage(null);
    });
    return () => cancelAnimationFrame(frame);
  }, []);
}
