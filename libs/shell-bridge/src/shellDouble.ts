// A stand-in for the native shell's bridge object, with the same interface, for tests that run the
// page outside the shell (Vitest with jsdom, Chromium through Playwright). It answers commands from
// a table, rejects unknown names with the shell's own text, and lets the test emit events.
//
// The function is self-contained so Playwright can inject it as it stands:
//   await page.addInitScript(installShellDouble, { answers: { get_pending_deep_link: null } });
//   await page.evaluate(() => window.__LMF_SHELL_DOUBLE__!.emit('reader-deep-link', 'lumenleaf:///read/c1/b1'));
import type { CallBytes, ShellBridge, ShellEventHandler, Unlisten } from './types';

/** A command's canned answer: a value (an ArrayBuffer for raw bytes), a rejection, or a function of the arguments and the call's bytes. */
export type ShellDoubleAnswer =
  | { rejectWith: string }
  | ((args: unknown, bytes?: CallBytes) => unknown)
  | unknown;

export interface ShellDoubleOptions {
  answers?: Record<string, ShellDoubleAnswer>;
}

export interface ShellDoubleCall {
  command: string;
  args: unknown;
  /** The bytes the call carried beside its arguments, if any. */
  bytes?: CallBytes;
}

export interface ShellDouble extends ShellBridge {
  /** Every call so far, in order. */
  readonly calls: ShellDoubleCall[];
  /**
   * Delivers an event to the page's listeners, as the shell does; settles once every handler has
   * settled, as the shell waits for them at `close-requested` (a handler's failure is only logged).
   */
  emit(event: string, payload: unknown): Promise<void>;
}

declare global {
  interface Window {
    __LMF_SHELL_DOUBLE__?: ShellDouble;
  }
}

export function installShellDouble(options: ShellDoubleOptions = {}, target: Window = window): ShellDouble {
  const answers = options.answers ?? {};
  const listeners = new Map<string, Set<{ handler: ShellEventHandler }>>();
  const calls: ShellDoubleCall[] = [];

  const double: ShellDouble = {
    calls,
    async invoke(command, args, bytes) {
      calls.push(bytes === undefined ? { command, args } : { command, args, bytes });
      if (!Object.prototype.hasOwnProperty.call(answers, command)) throw `Command ${command} not found`;
      const answer = answers[command];
      const value = typeof answer === 'function' ? await (answer as (a: unknown, b?: CallBytes) => unknown)(args, bytes) : answer;
      if (value !== null && typeof value === 'object' && 'rejectWith' in value) {
        throw (value as { rejectWith: string }).rejectWith;
      }
      return value;
    },
    listen<T>(event: string, handler: ShellEventHandler<T>): Promise<Unlisten> {
      let handlers = listeners.get(event);
      if (!handlers) listeners.set(event, (handlers = new Set()));
      const entry = { handler: handler as ShellEventHandler };
      handlers.add(entry);
      return Promise.resolve(() => {
        handlers.delete(entry);
      });
    },
    convertFileSrc(filePath, protocol = 'asset') {
      return `${protocol}://localhost/${encodeURIComponent(filePath)}`;
    },
    async emit(event, payload) {
      const runs = [...(listeners.get(event) ?? [])].map(async ({ handler }) => {
        try {
          await handler({ event, payload });
        } catch (error) {
          console.error(error);
        }
      });
      await Promise.all(runs);
    },
  };
  Object.defineProperty(target, '__LMF_SHELL__', { value: double, configurable: true, writable: false });
  Object.defineProperty(target, '__LMF_SHELL_DOUBLE__', { value: double, configurable: true, writable: false });
  return double;
}

/** Takes the double away again, so the page sees a plain browser. */
export function removeShellDouble(target: Window = window): void {
  delete (target as { __LMF_SHELL__?: unknown }).__LMF_SHELL__;
  delete (target as { __LMF_SHELL_DOUBLE__?: unknown }).__LMF_SHELL_DOUBLE__;
}
