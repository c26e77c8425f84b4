// The page's one way to the native shell: commands, events and services.
// Outside the shell (a plain browser, tests in Chromium) `isNativeShell()` is false and callers take
// their browser paths; a test double with the same interface is installed with `installShellDouble` (`@lumenleaf/shell-bridge/double`).
import type { CallBytes, FileProtocol, ShellBridge, ShellEventHandler, Unlisten } from './types';

export type { CallBytes, FileProtocol, ShellAnswer, ShellBridge, ShellEvent, ShellEventHandler, Unlisten } from './types';

function bridge(): ShellBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__LMF_SHELL__;
}

export function isNativeShell(): boolean {
  return bridge() !== undefined;
}

/** `bytes` travel beside the arguments as they are (a request body), never inside the JSON. */
export function invoke<T = unknown>(command: string, args?: Record<string, unknown>, bytes?: CallBytes): Promise<T> {
  const shell = bridge();
  if (!shell) return Promise.reject(new Error('The native shell is not available'));
  return (bytes === undefined ? shell.invoke(command, args) : shell.invoke(command, args, bytes)) as Promise<T>;
}

export function listen<T = unknown>(event: string, handler: ShellEventHandler<T>): Promise<Unlisten> {
  const shell = bridge();
  if (!shell) return Promise.reject(new Error('The native shell is not available'));
  return shell.listen(event, handler);
}

/** The event the shell sends when the user closes the window; it waits for its handlers (5 s at the most). */
export const CLOSE_REQUESTED = 'close-requested';

/**
 * Runs `flush` when the user closes the window, and the window stays until what it returns has settled
 * (5 s at the most); only then do the page's before-unload handlers run. This is the way for a page to
 * save at the close: the page ends with the window, so a save started in `pagehide` never leaves.
 * Outside the shell a browser waits for nobody, and `flush` runs at `pagehide`. A flush that fails is
 * logged and holds up neither the others nor the close. Gives the function that ends the registration.
 */
export function onCloseRequested(flush: () => unknown): Unlisten {
  const run = async () => {
    try {
      await flush();
    } catch (error) {
      console.error('A save at the close failed:', error);
    }
  };
  const shell = bridge();
  if (!shell) {
    if (typeof window === 'undefined' || typeof window.addEventListener !== 'function') return () => undefined;
    const onPageHide = () => void run();
    window.addEventListener('pagehide', onPageHide);
    return () => window.removeEventListener('pagehide', onPageHide);
  }
  let ended = false;
  let unlisten: Unlisten | undefined;
  shell.listen(CLOSE_REQUESTED, run).then(
    (stop) => {
      if (ended) stop();
      else unlisten = stop;
    },
    (error: unknown) => console.error('The close could not be listened to:', error),
  );
  return () => {
    ended = true;
    unlisten?.();
  };
}

/** A URL for an absolute file path that the web view reads from disk without the bytes crossing the bridge. */
export function convertFileSrc(filePath: string, protocol: FileProtocol = 'asset'): string {
  const shell = bridge();
  if (!shell?.convertFileSrc) throw new Error('The native shell serves no files to this page');
  return shell.convertFileSrc(filePath, protocol);
}

export { Database, type ExecuteResult, type SqlValue } from './sql';
export { shellFetch } from './http';
export { multipartBody } from './multipart';
export { requestBytes, type RequestBytes } from './requestBytes';
