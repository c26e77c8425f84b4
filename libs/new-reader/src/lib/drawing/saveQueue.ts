// Saves drawn items in the background, in order: per id it keeps the state the item should end in and
// what the server is known to hold, and after a quiet time sends the one request that brings the server
// there. One request per id is in flight; changes made meanwhile fold into the next one. States are
// compared by identity, so setting back the snapshot the server acknowledged (an undo) sends nothing.

export type ServerState = 'absent' | 'present' | 'deleted';

export interface SaveQueueApi<T> {
  create(item: T): Promise<unknown>;
  update(item: T): Promise<unknown>;
  remove(id: string): Promise<unknown>;
}

export interface SaveQueueTimers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

/** The pauses before each automatic retry: one attempt, then six retries. */
export const RETRY_DELAYS_MS: readonly number[] = [2_000, 5_000, 15_000, 30_000, 60_000, 60_000];

export interface SaveQueueOptions<T> {
  delayMs?: number;
  getId(item: T): string;
  withId(item: T, id: string): T;
  newId(): string;
  onRekey?(oldId: string, newId: string): void;
  onError?(id: string, error: unknown): void;
  onPendingChange?(count: number): void;
  onFailedChange?(count: number): void;
  retryDelaysMs?: readonly number[];
  /** The server turned the save down as not allowed or not valid: the same request would fail again. */
  isRefusal?(error: unknown): boolean;
  /**
   * The server already holds the id (a create whose answer was lost, then sent again to a server that
   * will not take a second create): the create is sent again as an update.
   */
  isConflict?(error: unknown): boolean;
  timers?: SaveQueueTimers;
}

const UNSET = Symbol('unset');

interface Entry<T> {
  desired: T | null;
  sent: T | null | typeof UNSET;
  server: ServerState;
  quiet?: unknown;
  running?: Promise<void>;
  failed: boolean;
  retries: number;
  retry?: unknown;
}

const globalTimers: SaveQueueTimers = {
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof globalThis.setTimeout>),
};

export class AnnotationSaveQueue<T> {
  private readonly entries = new Map<string, Entry<T>>();
  private readonly idleWaiters: (() => void)[] = [];
  private readonly delayMs: number;
  private readonly retryDelays: readonly number[];
  private readonly timers: SaveQueueTimers;

  constructor(
    private readonly api: SaveQueueApi<T>,
    private readonly options: SaveQueueOptions<T>,
  ) {
    this.delayMs = options.delayMs ?? 1_000;
    this.retryDelays = options.retryDelaysMs ?? RETRY_DELAYS_MS;
    this.timers = options.timers ?? globalTimers;
  }

  /** An item the server already has; a later change of it becomes an update or a delete. */
  track(id: string, saved: T): void {
    if (this.entries.has(id)) return;
    this.entries.set(id, { desired: saved, sent: saved, server: 'present', failed: false, retries: 0 });
  }

  /** Asks for the id to end in this state (nothing: deleted). */
  set(id: string, item: T | null): void {
    let entry = this.entries.get(id);
    if (!entry) {
      entry = { desired: null, sent: UNSET, server: 'absent', failed: false, retries: 0 };
      this.entries.set(id, entry);
    }
    this.cancelRetry(entry);
    entry.desired = item;
    this.schedule(id, false);
    this.report();
  }

  /** Sends every unsaved id now, failed ones too; completes when nothing is in flight. */
  async flush(): Promise<void> {
    for (const [id, entry] of this.entries) {
      this.cancelRetry(entry);
      this.schedule(id, true);
    }
    for (;;) {
      const running = [...this.entries.values()].map((entry) => entry.running).filter((run): run is Promise<void> => run !== undefined);
      if (running.length === 0) return;
      await Promise.all(running);
    }
  }

  /** Completes when no request is in flight and no quiet time runs; waiting retries do not count. */
  whenIdle(): Promise<void> {
    if (this.isIdle()) return Promise.resolve();
    return new Promise((resolve) => this.idleWaiters.push(resolve));
  }

  unsavedIds(): string[] {
    const ids: string[] = [];
    for (const [id, entry] of this.entries) if (entry.running || entry.desired !== entry.sent) ids.push(id);
    return ids;
  }

  pendingCount(): number {
    return this.unsavedIds().length;
  }

  failedCount(): number {
    let count = 0;
    for (const entry of this.entries.values()) if (entry.failed) count++;
    return count;
  }

  private isIdle(): boolean {
    for (const entry of this.entries.values()) if (entry.running || entry.quiet !== undefined) return false;
    return true;
  }

  private settleWaiters(): void {
    if (this.idleWaiters.length === 0 || !this.isIdle()) return;
    for (const resolve of this.idleWaiters.splice(0)) resolve();
  }

  private report(): void {
    this.options.onPendingChange?.(this.pendingCount());
    this.options.onFailedChange?.(this.failedCount());
  }

  private stopQuiet(entry: Entry<T>): void {
    if (entry.quiet === undefined) return;
    this.timers.clearTimeout(entry.quiet);
    entry.quiet = undefined;
  }

  private cancelRetry(entry: Entry<T>): void {
    if (entry.retry === undefined) return;
    this.timers.clearTimeout(entry.retry);
    entry.retry = undefined;
  }

  private schedule(id: string, now: boolean): void {
    const entry = this.entries.get(id);
    if (!entry) return;
    this.stopQuiet(entry);
    if (entry.desired === entry.sent && !entry.running) {
      if (entry.failed) {
        entry.failed = false;
        entry.retries = 0;
        this.cancelRetry(entry);
        this.report();
      }
      this.settleWaiters();
      return;
    }
    if (now && !entry.running) {
      this.process(id);
      return;
    }
    entry.quiet = this.timers.setTimeout(() => {
      entry.quiet = undefined;
      this.process(id);
    }, this.delayMs);
  }

  private process(id: string): void {
    let entry = this.entries.get(id);
    if (!entry || entry.running) return;
    if (entry.desired === entry.sent) {
      this.settleWaiters();
      return;
    }
    const desired = entry.desired;
    if (desired === null && entry.server !== 'present') {
      entry.sent = null;
      this.settleWaiters();
      this.report();
      return;
    }
    let sendId = id;
    if (desired !== null && entry.server === 'deleted') {
      // Deleted on the server and wanted again: a new item under a new id, whatever the server does with old ids.
      sendId = this.options.newId();
      const copy = this.options.withId(desired, sendId);
      const { retries, failed } = entry;
      this.stopQuiet(entry);
      this.cancelRetry(entry);
      this.entries.delete(id);
      entry = { desired: copy, sent: UNSET, server: 'absent', failed, retries };
      this.entries.set(sendId, entry);
      this.options.onRekey?.(id, sendId);
    }
    const state = entry.desired;
    const kind = state === null ? 'remove' : entry.server === 'present' ? 'update' : 'create';
    const request = state === null ? this.api.remove(sendId) : kind === 'update' ? this.api.update(state) : this.api.create(state);
    const current = entry;
    current.running = Promise.resolve(request).then(
      () => this.succeeded(sendId, current, state),
      (error: unknown) => this.failedWith(sendId, current, kind, error),
    );
    this.report();
  }

  private succeeded(id: string, entry: Entry<T>, state: T | null): void {
    entry.running = undefined;
    entry.server = state === null ? 'deleted' : 'present';
    entry.sent = state;
    entry.failed = false;
    entry.retries = 0;
    this.cancelRetry(entry);
    if (this.entries.get(id) === entry && entry.desired !== state) this.schedule(id, true);
    this.report();
    this.settleWaiters();
  }

  private failedWith(id: string, entry: Entry<T>, kind: 'create' | 'update' | 'remove', error: unknown): void {
    entry.running = undefined;
    if (kind === 'create' && this.options.isConflict?.(error)) {
      entry.server = 'present';
      if (this.entries.get(id) === entry) this.schedule(id, true);
      this.report();
      this.settleWaiters();
      return;
    }
    if (!entry.failed) this.options.onError?.(id, error);
    entry.failed = true;
    if (!this.options.isRefusal?.(error)) this.scheduleRetry(id, entry);
    this.report();
    this.settleWaiters();
  }

  private scheduleRetry(id: string, entry: Entry<T>): void {
    if (entry.retries >= this.retryDelays.length || entry.retry !== undefined) return;
    const pause = this.retryDelays[entry.retries]!;
    entry.retries += 1;
    entry.retry = this.timers.setTimeout(() => {
      entry.retry = undefined;
      if (this.entries.get(id) === entry) this.schedule(id, true);
    }, pause);
  }
}
