// A cancellable timer whose time is kept by a worker: a window in the background holds its own timers
// back, a worker's much less, so a search goes on while the reader looks elsewhere.

export interface WorkerTimer {
  promise: Promise<void>;
  /** Rejects the promise instead, now. */
  cancel(): void;
}

let worker: Worker | null | undefined;
let nextId = 1;
const waiting = new Map<number, () => void>();

function timerWorker(): Worker | null {
  if (worker !== undefined) return worker;
  try {
    worker = typeof Worker === 'undefined' ? null : new Worker(new URL('./timerWorker.ts', import.meta.url), { type: 'module' });
    worker?.addEventListener('message', (event: MessageEvent<number>) => {
      const done = waiting.get(event.data);
      waiting.delete(event.data);
      done?.();
    });
  } catch {
    worker = null;
  }
  return worker;
}

export class TimerCancelled extends Error {
  constructor() {
    super('Timer cancelled');
  }
}

export function setTimeoutOnWorker(ms: number): WorkerTimer {
  const id = nextId++;
  let cancel = () => {};
  const promise = new Promise<void>((resolve, reject) => {
    const keeper = timerWorker();
    let timer: ReturnType<typeof setTimeout> | undefined;
    if (keeper) {
      waiting.set(id, resolve);
      keeper.postMessage({ id, ms });
    } else {
      timer = setTimeout(resolve, ms);
    }
    cancel = () => {
      if (timer !== undefined) clearTimeout(timer);
      waiting.delete(id);
      reject(new TimerCancelled());
    };
  });
  return { promise, cancel };
}
