// A piece of work done step by step, so that a long search leaves the page free between its steps.

export type TaskState = 'paused' | 'running' | 'finished';

export interface TaskOptions<S> {
  work: S;
  /** The next work state, or nothing when the work is done. */
  step(work: S): Promise<S | undefined>;
  /** Each step takes at least this long. */
  minStepMs: number;
  onProgress?(work: S): void;
  onFinish?(work: S): void;
  /** Waits a time; the search's own timer, so a window in the background does not hold a step back. */
  wait?(ms: number): Promise<void>;
}

export class Task<S> {
  private state: TaskState = 'paused';
  private work: S;
  private finished = false;

  constructor(private readonly options: TaskOptions<S>) {
    this.work = options.work;
  }

  get taskState(): TaskState {
    return this.state;
  }

  /** Runs steps one after another until paused or finished; a finished task does nothing. */
  async start(): Promise<void> {
    if (this.state !== 'paused') return;
    this.state = 'running';
    const wait = this.options.wait ?? ((ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms)));
    while (this.state === 'running') {
      const timer = wait(this.options.minStepMs);
      const next = await this.options.step(this.work);
      if (this.state !== 'running') return;
      if (next === undefined) {
        this.finish();
        return;
      }
      this.work = next;
      this.options.onProgress?.(next);
      await timer;
    }
  }

  /** Stops after the step under way. */
  pause(): void {
    if (this.state === 'running') this.state = 'paused';
  }

  finish(): void {
    this.state = 'finished';
    if (this.finished) return;
    this.finished = true;
    this.options.onFinish?.(this.work);
  }
}
