// The page's one way to the native shell: commands, events and services.
// Outside the shell (a plain browser, tests in Chromium) `isNativeShell()` is false and callers take
// their browser paths; a test double with the same interface is installed with `installShellDouble` (`@lumenleaf/shell-bridge/double`).
import type { CallBytes, FileProtocol, ShellBridge, ShellEvent, Unlisten } from './types';

export type { CallBytes, FileProtocol, ShellAnswer, ShellBridge, ShellEvent, Unlisten } from './types';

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

export function listen<T = unknown>(
  event: string,
  handler: (event: ShellEvent<T>) => void,
): Promise<Unlisten> {
  const shell = bridge();
  if (!shell) return Promise.reject(new Error('The native shell is not available'));
  return shell.listen(event, handler);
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
