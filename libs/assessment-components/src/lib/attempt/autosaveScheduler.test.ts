import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAutosaveScheduler } from './autosaveScheduler';

describe('the autosave scheduler', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const savesHeldBy = () => {
    const releases: (() => void)[] = [];
    const save = vi.fn(() => new Promise<void>((resolve) => releases.push(resolve)));
    return { save, release: () => releases.shift()?.() };
  };

  it('saves once a second after the last of two quick changes', async () => {
    const save = vi.fn(async () => {});
    const scheduler = createAutosaveScheduler(save);
    scheduler.schedule();
    await vi.advanceTimersByTimeAsync(600);
    scheduler.schedule();
    await vi.advanceTimersByTimeAsync(999);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it('runs exactly one more save after changes made during a save', async () => {
    const { save, release } = savesHeldBy();
    const scheduler = createAutosaveScheduler(save);
    scheduler.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    for (let change = 0; change < 3; change += 1) {
      scheduler.schedule();
      await vi.advanceTimersByTimeAsync(1000);
    }
    expect(save).toHaveBeenCalledTimes(1);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(save).toHaveBeenCalledTimes(2);
    release();
    await vi.advanceTimersByTimeAsync(5000);
    expect(save).toHaveBeenCalledTimes(2);
  });

  it('cancels a waiting save and its follow-up, and waits for the one running', async () => {
    const { save, release } = savesHeldBy();
    const scheduler = createAutosaveScheduler(save);
    void scheduler.saveNow();
    scheduler.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    scheduler.schedule();
    scheduler.cancelPending();
    let idle = false;
    void scheduler.idle().then(() => (idle = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(idle).toBe(false);
    release();
    await vi.advanceTimersByTimeAsync(2000);
    expect(idle).toBe(true);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it('keeps scheduling after a failed save', async () => {
    const save = vi.fn().mockRejectedValueOnce(new Error('offline')).mockResolvedValue(undefined);
    const scheduler = createAutosaveScheduler(save);
    await scheduler.saveNow();
    scheduler.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    expect(save).toHaveBeenCalledTimes(2);
  });
});
