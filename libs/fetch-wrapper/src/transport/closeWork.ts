// What the transport finishes before the window closes: changes on their way to the server (with
// their queueing or caching afterwards), replay runs and every write of the offline database, which
// holds the copy's saves and the change queue. The shell waits for it when the user closes the window
// (5 s at the most); the page ends with the window, so work left then is lost.
import { onCloseRequested } from '@lumenleaf/shell-bridge';

const unfinished = new Set<Promise<unknown>>();
let registered = false;

/** Resolves once nothing is left unfinished, including work started while it waited. */
export async function closeWorkSettled(): Promise<void> {
  while (unfinished.size > 0) await Promise.allSettled([...unfinished]);
}

/** Keeps the window open, when the user closes it, until `work` has settled; gives `work` back. */
export function finishBeforeClose<T>(work: Promise<T>): Promise<T> {
  if (!registered) {
    registered = true;
    onCloseRequested(closeWorkSettled);
  }
  unfinished.add(work);
  const done = () => void unfinished.delete(work);
  work.then(done, done);
  return work;
}
