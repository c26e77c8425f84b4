import { afterEach, describe, expect, it, vi } from 'vitest';
import { CLOSE_REQUESTED, onCloseRequested } from './index';
import { installShellDouble, removeShellDouble } from './shellDouble';

afterEach(() => {
  removeShellDouble();
  vi.restoreAllMocks();
});

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((done) => (resolve = done));
  return { promise, resolve };
}

/** Settles to 'closed' once the double's close has gone through, else 'waiting' after the other tasks ran. */
async function closeOutcome(close: Promise<void>): Promise<'closed' | 'waiting'> {
  return Promise.race([close.then(() => 'closed' as const), new Promise<'waiting'>((done) => setTimeout(() => done('waiting'), 20))]);
}

describe('onCloseRequested inside the shell', () => {
  it('holds the close until every flush has settled, and runs them side by side', async () => {
    const double = installShellDouble();
    const slow = deferred();
    const started: string[] = [];
    onCloseRequested(() => {
      started.push('notes');
      return slow.promise;
    });
    onCloseRequested(() => void started.push('drawing'));
    await Promise.resolve();

    const close = double.emit(CLOSE_REQUESTED, null);
    expect(started).toEqual(['notes', 'drawing']);
    expect(await closeOutcome(close)).toBe('waiting');
    slow.resolve();
    expect(await closeOutcome(close)).toBe('closed');
  });

  it('lets a flush that throws or rejects hold up neither the others nor the close', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const double = installShellDouble();
    const saved: string[] = [];
    onCloseRequested(() => {
      throw new Error('no database');
    });
    onCloseRequested(() => Promise.reject(new Error('server gone')));
    onCloseRequested(async () => {
      await Promise.resolve();
      saved.push('highlights');
    });
    await Promise.resolve();

    expect(await closeOutcome(double.emit(CLOSE_REQUESTED, null))).toBe('closed');
    expect(saved).toEqual(['highlights']);
    expect(logged.mock.calls.map(([, error]) => String(error))).toEqual(['Error: no database', 'Error: server gone']);
  });

  it('stops running a flush once unlistened, also when unlistened before the subscription was in force', async () => {
    const double = installShellDouble();
    const ran: string[] = [];
    const early = onCloseRequested(() => void ran.push('early'));
    early();
    const late = onCloseRequested(() => void ran.push('late'));
    onCloseRequested(() => void ran.push('kept'));
    await Promise.resolve();
    late();

    await double.emit(CLOSE_REQUESTED, null);
    expect(ran).toEqual(['kept']);
  });
});

describe('onCloseRequested in a browser', () => {
  it('runs the flush at pagehide until unlistened', () => {
    const ran: string[] = [];
    const stop = onCloseRequested(() => void ran.push('flushed'));
    window.dispatchEvent(new Event('pagehide'));
    stop();
    window.dispatchEvent(new Event('pagehide'));
    expect(ran).toEqual(['flushed']);
  });
});
