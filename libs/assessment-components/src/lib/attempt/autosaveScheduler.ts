// When the attempt form saves: one second after the last change, one save at a time, and a change made
// while a save runs gives exactly one more save once it ends, so the last values always reach the service.
export const AUTOSAVE_DELAY_MS = 1000;

export interface AutosaveScheduler {
  /** A change: the delay starts again. */
  schedule(): void;
  /** A save now (the status bar's retry), or a follow-up when one runs. */
  saveNow(): Promise<void>;
  /** Drops a save still waiting for its delay, and a follow-up not yet started. */
  cancelPending(): void;
  /** Resolves once no save runs. */
  idle(): Promise<void>;
  dispose(): void;
}

export function createAutosaveScheduler(save: () => Promise<void>, delayMs = AUTOSAVE_DELAY_MS): AutosaveScheduler {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let running: Promise<void> | undefined;
  let followUp = false;
  let disposed = false;

  const clearTimer = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };

  const run = (): Promise<void> => {
    if (disposed) return Promise.resolve();
    if (running) {
      followUp = true;
      return running;
    }
    running = (async () => {
      try {
        await save();
      } catch {
        // A failed save shows in the status bar; the next change or the retry saves again.
      }
    })().finally(() => {
      running = undefined;
      if (followUp) {
        followUp = false;
        void run();
      }
    });
    return running;
  };

  return {
    schedule() {
      clearTimer();
      if (disposed) return;
      timer = setTimeout(() => {
        timer = undefined;
        void run();
      }, delayMs);
    },
    saveNow() {
      clearTimer();
      return run();
    },
    cancelPending() {
      clearTimer();
      followUp = false;
    },
    async idle() {
      while (running) await running;
    },
    dispose() {
      clearTimer();
      followUp = false;
      disposed = true;
    },
  };
}
