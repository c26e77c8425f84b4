// The screens on show as tour hosts: each area's actions and facts, waiters woken when a host comes,
// and a change counter that tells the runner, the paused pill and the help tab that an area came or went.
import type { TourHostActions, TourHostRegistry, TourFacts } from './hosts';
import type { TourArea, TourAreaActions, TourContext } from './records';

export class TourHostTable implements TourHostRegistry {
  private readonly hosts = new Map<string, TourHostActions>();
  // In the order the hosts registered: the last registered host's facts win for a member both give.
  private readonly facts = new Map<string, { host: TourHostActions; facts?: TourFacts }>();
  private readonly waiters = new Set<() => void>();
  private readonly listeners = new Set<() => void>();
  version = 0;

  register = (area: string, host: TourHostActions): (() => void) => {
    this.hosts.set(area, host);
    this.facts.delete(area);
    this.facts.set(area, { host });
    this.changed();
    for (const wake of [...this.waiters]) wake();
    return () => {
      if (this.hosts.get(area) !== host) return;
      this.hosts.delete(area);
      if (this.facts.get(area)?.host === host) this.facts.delete(area);
      this.changed();
    };
  };

  setFacts = (area: string, host: TourHostActions, facts: TourFacts): void => {
    const entry = this.facts.get(area);
    if (entry?.host !== host) return;
    entry.facts = facts;
    this.changed();
  };

  has(area: TourArea): boolean {
    return this.hosts.has(area);
  }

  get(area: TourArea): TourAreaActions | undefined {
    return this.hosts.get(area);
  }

  /** The context with every host's facts over it, afresh. */
  contextOver(context: TourContext): TourContext {
    const merged = { ...context };
    for (const { facts } of this.facts.values()) Object.assign(merged, facts);
    return merged;
  }

  /** The area's actions once its host is registered; none after `timeoutMs` or once aborted. */
  waitFor(area: TourArea, timeoutMs: number, signal?: AbortSignal): Promise<TourAreaActions | undefined> {
    const now = this.get(area);
    if (now || signal?.aborted) return Promise.resolve(now);
    return new Promise((resolve) => {
      const finish = (host: TourAreaActions | undefined) => {
        this.waiters.delete(look);
        clearTimeout(timer);
        signal?.removeEventListener('abort', aborted);
        resolve(host);
      };
      const look = () => {
        const host = this.get(area);
        if (host) finish(host);
      };
      const aborted = () => finish(undefined);
      const timer = setTimeout(() => finish(undefined), timeoutMs);
      this.waiters.add(look);
      signal?.addEventListener('abort', aborted);
    });
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private changed(): void {
    this.version++;
    for (const listener of [...this.listeners]) listener();
  }
}
