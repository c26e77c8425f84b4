import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RECHECK_INTERVAL_MS, type UpdateInfo, type UpdateProgress } from './updateRules';
import { useAppUpdater } from './useAppUpdater';
import type { UpdaterShell } from './updaterShell';

const offer: UpdateInfo = {
  available: true,
  version: '6.2.0',
  current_version: '6.1.14',
  notes: null,
  pub_date: null,
  mandatory: false,
};
const nothing: UpdateInfo = { ...offer, available: false, version: null };

function fakeShell(answer: UpdateInfo = offer) {
  let progressHandler: ((p: UpdateProgress) => void) | undefined;
  let finishInstall: { resolve: () => void; reject: (reason: unknown) => void } | undefined;
  const unlisten = vi.fn();
  const shell = {
    check: vi.fn(async (_token: string | null) => answer),
    downloadAndInstall: vi.fn(
      (_token: string | null) => new Promise<void>((resolve, reject) => (finishInstall = { resolve, reject })),
    ),
    onProgress: vi.fn(async (handler: (p: UpdateProgress) => void) => {
      progressHandler = handler;
      return unlisten;
    }),
  } satisfies UpdaterShell;
  return {
    shell,
    unlisten,
    progress: (p: UpdateProgress) => progressHandler?.(p),
    finish: () => finishInstall?.resolve(),
    fail: (reason: unknown) => finishInstall?.reject(reason),
  };
}

async function elapse(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('useAppUpdater timers', () => {
  it('checks 10 s after start and every 4 hours counted from the start', async () => {
    const fake = fakeShell(nothing);
    renderHook(() => useAppUpdater(null, fake.shell));
    await elapse(9_999);
    expect(fake.shell.check).not.toHaveBeenCalled();
    await elapse(1);
    expect(fake.shell.check).toHaveBeenCalledTimes(1);
    expect(fake.shell.check).toHaveBeenLastCalledWith(null);
    await elapse(RECHECK_INTERVAL_MS - 10_000);
    expect(fake.shell.check).toHaveBeenCalledTimes(2);
  });

  it('checks 5 s after every new token, cancelling the pending one on a change, with the token of that moment', async () => {
    const fake = fakeShell(nothing);
    const { rerender } = renderHook(({ token }) => useAppUpdater(token, fake.shell), {
      initialProps: { token: 'first' as string | null },
    });
    await elapse(3_000);
    rerender({ token: 'second' });
    await elapse(3_000);
    expect(fake.shell.check).not.toHaveBeenCalled();
    await elapse(2_000);
    expect(fake.shell.check).toHaveBeenCalledTimes(1);
    expect(fake.shell.check).toHaveBeenLastCalledWith('second');
    // The start-up check at 10 s runs too, with the token as it is then.
    await elapse(2_000);
    expect(fake.shell.check).toHaveBeenCalledTimes(2);
    expect(fake.shell.check).toHaveBeenLastCalledWith('second');
    // Signed out within 5 s of a sign-in: no check.
    rerender({ token: 'third' });
    await elapse(1_000);
    rerender({ token: null });
    await elapse(5_000);
    expect(fake.shell.check).toHaveBeenCalledTimes(2);
  });

  it('stops its timers when unmounted', async () => {
    const fake = fakeShell(nothing);
    const { unmount } = renderHook(() => useAppUpdater('t', fake.shell));
    unmount();
    await elapse(RECHECK_INTERVAL_MS);
    expect(fake.shell.check).not.toHaveBeenCalled();
  });
});

describe('useAppUpdater prompt', () => {
  it('opens once, ignoring later answers and timers while open', async () => {
    const fake = fakeShell();
    const { result } = renderHook(() => useAppUpdater('t', fake.shell));
    await elapse(10_000); // the 5 s and the 10 s check
    expect(result.current.phase).toBe('prompt');
    expect(result.current.update).toEqual(offer);
    expect(fake.shell.check).toHaveBeenCalledTimes(1);
    await elapse(RECHECK_INTERVAL_MS);
    expect(fake.shell.check).toHaveBeenCalledTimes(1);
  });

  it('does not offer the version put aside again, but does a newer or required one', async () => {
    const fake = fakeShell();
    const { result } = renderHook(() => useAppUpdater(null, fake.shell));
    await elapse(10_000);
    act(() => result.current.dismiss());
    expect(result.current.phase).toBe('idle');
    expect(result.current.update).toBeNull();
    await elapse(RECHECK_INTERVAL_MS);
    expect(result.current.phase).toBe('idle');
    fake.shell.check.mockResolvedValue({ ...offer, mandatory: true });
    await elapse(RECHECK_INTERVAL_MS);
    expect(result.current.phase).toBe('prompt');
  });

  it('keeps a failed check to the console', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fake = fakeShell();
    fake.shell.check.mockRejectedValue('Failed to fetch https://feed: offline');
    const { result } = renderHook(() => useAppUpdater(null, fake.shell));
    await elapse(10_000);
    expect(result.current.phase).toBe('idle');
    expect(warn).toHaveBeenCalledWith('Update check failed:', 'Failed to fetch https://feed: offline');
    warn.mockRestore();
  });
});

describe('useAppUpdater install', () => {
  it('shows the progress events until the shell has started the installer', async () => {
    const fake = fakeShell();
    const { result, rerender } = renderHook(({ token }) => useAppUpdater(token, fake.shell), {
      initialProps: { token: 'old' },
    });
    await elapse(10_000);
    rerender({ token: 'renewed' });
    act(() => result.current.install());
    expect(result.current.phase).toBe('downloading');
    await elapse(0);
    expect(fake.shell.downloadAndInstall).toHaveBeenCalledWith('renewed');
    act(() => fake.progress({ downloaded: 50, total: 100, percentage: 50 }));
    expect(result.current.progress?.percentage).toBe(50);
    await act(async () => fake.finish());
    expect(result.current.phase).toBe('installing');
    expect(fake.unlisten).toHaveBeenCalledTimes(1);
  });

  it('shows the rejection and tries the whole install again', async () => {
    const fake = fakeShell();
    const { result } = renderHook(() => useAppUpdater(null, fake.shell));
    await elapse(10_000);
    act(() => result.current.install());
    await elapse(0);
    await act(async () => fake.fail('No update available'));
    expect(result.current.phase).toBe('error');
    expect(result.current.error).toBe('No update available');
    expect(fake.unlisten).toHaveBeenCalledTimes(1);
    act(() => result.current.install());
    expect(result.current.phase).toBe('downloading');
    expect(result.current.error).toBeNull();
    await elapse(0);
    expect(fake.shell.downloadAndInstall).toHaveBeenCalledTimes(2);
  });
});
