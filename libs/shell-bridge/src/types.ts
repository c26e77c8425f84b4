// The object the native shell injects into the top frame of its own page as `window.__LMF_SHELL__`.
// Everything the page asks of the native side goes through it; nothing else touches it directly.

export type ShellAnswer = unknown;

export type Unlisten = () => void;

export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
}

/** What a handler gives is ignored, except that the shell awaits a promise given for `close-requested`. */
export type ShellEventHandler<T = unknown> = (event: ShellEvent<T>) => unknown;

/** How a file is served to the page: the asset scheme (ranges, CORS), or the loopback media server for audio and video. */
export type FileProtocol = 'asset' | 'media';

/** Bytes a command call carries beside its arguments (a request body): sent as they are, never encoded. */
export type CallBytes = ArrayBuffer | ArrayBufferView | Blob;

export interface ShellBridge {
  /** Runs a command; resolves with its JSON answer or raw bytes, rejects with the command's text. */
  invoke(command: string, args?: Record<string, unknown>, bytes?: CallBytes): Promise<ShellAnswer>;
  /**
   * Subscribes to an event the shell emits; resolves with the function that ends the subscription.
   * For `close-requested` the shell waits until every handler has settled, so a handler may return a promise.
   */
  listen<T = unknown>(event: string, handler: ShellEventHandler<T>): Promise<Unlisten>;
  /** An absolute file path as a URL the web view loads straight from disk. */
  convertFileSrc?(filePath: string, protocol?: FileProtocol): string;
}

declare global {
  interface Window {
    __LMF_SHELL__?: ShellBridge;
  }
}
