// The run state machine: starting a tour, getting each step ready (its area, its gates, what it opens,
// its target), moving forward and back, passing over steps with nothing to show, detours, pausing when
// the user leaves the area, finishing and dismissing. One run at a time. Each step's preparation is
// cancelled when the run moves on, and what a stale preparation finds is never applied.
import type { TourHostTable } from './hostRegistry';
import { OVERLAY_RENDER_MARK } from './marks';
import { gatePasses, piecesFinishedByMove, piecesInRun, planDetour, planRun, resolveStep, withDetour, withoutDetour } from './planning';
import type { PlannedStep, TourArea, TourContext, TourEvent, TourHosts, TourStep } from './records';
import { getTour, getTourPiece } from './registry';
import { noteTourEnded } from './showing';
import { findTarget, waitForTarget } from './targets';
import { bringIntoView, waitUntilStill } from './view';

export const HOST_WAIT_MS = 5_000;
export const TRAVEL_WAIT_MS = 20_000;
export const TARGET_WAIT_MS = 3_000;
export const PRESENT_TARGET_WAIT_MS = 800;
export const FOCUS_RETURN_MS = 50;
const NAVIGATE_SETTLE_MS = 100;

export interface Run {
  /** The tour or piece id that was started. */
  id: string;
  /** Tells one start from the next. */
  seq: number;
  steps: readonly PlannedStep[];
  index: number;
  /** What the card points at, once found; none for a centred card. */
  target?: Element;
  ready: boolean;
  /** Steps passed over for having nothing to show; going back before one looks at it again. */
  skipped: readonly number[];
  /** The way the run last moved: a step passed over while going back passes back. */
  dir: 1 | -1;
  /** The previous step went somewhere: the area gets the longer wait. */
  travelling: boolean;
  /** The step's area is not on screen. */
  paused: boolean;
}

export interface TourRunnerOptions {
  hosts: TourHostTable;
  /** The application's context; the hosts' facts go over it. */
  context(): TourContext;
  navigate(path: string): void;
  onEvent(event: TourEvent): void;
  mark(pieceIds: readonly string[], how: 'finished' | 'dismissed'): void;
  hasUser(): boolean;
}

interface Attempt {
  controller: AbortController;
  /** The step's host was there: losing it now pauses the run. */
  hadHost: boolean;
  prepared: boolean;
}

export class TourRunner {
  run: Run | undefined;
  private seq = 0;
  private attempt: Attempt | undefined;
  private remembered: Element | null = null;
  private readonly listeners = new Set<() => void>();
  private watching: Array<() => void> = [];
  readonly stepHosts: TourHosts;

  constructor(private readonly options: TourRunnerOptions) {
    const { hosts } = options;
    this.stepHosts = {
      navigate: (path) => {
        options.navigate(path);
        return new Promise((resolve) => {
          // Frames stop in a background tab, so a timer answers too.
          const frame = requestAnimationFrame(() => settle());
          const timer = setTimeout(() => settle(), NAVIGATE_SETTLE_MS);
          const settle = () => {
            cancelAnimationFrame(frame);
            clearTimeout(timer);
            resolve();
          };
        });
      },
      area: (area) => hosts.get(area),
      waitFor: (area) => hosts.waitFor(area, HOST_WAIT_MS),
    };
    hosts.subscribe(this.hostsChanged);
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getRun = (): Run | undefined => this.run;

  context(): TourContext {
    return this.options.hosts.contextOver(this.options.context());
  }

  private elsewhere = (area: TourArea) => !this.options.hosts.has(area);

  /** The tour of that id, or else the piece of that id alone. */
  plan(id: string): PlannedStep[] {
    const tour = getTour(id);
    return planRun(piecesInRun(tour ? tour.pieces : [id], getTourPiece), this.context(), tour, { elsewhere: this.elsewhere });
  }

  canRun = (id: string): boolean => this.options.hasUser() && this.plan(id).length > 0;

  /** The detour steps the current step would take now; empty when it offers none. */
  detourFor(step: PlannedStep): PlannedStep[] {
    return step.detour && !step.inDetour ? planDetour(step, getTourPiece, this.context(), { elsewhere: this.elsewhere }) : [];
  }

  start = (id: string): boolean => {
    if (!this.options.hasUser()) return false;
    const steps = this.plan(id);
    if (steps.length === 0) return false;
    const replaced = this.run;
    if (replaced) {
      // Another tour started over this one: closed without a word and without marks.
      this.quiet();
      this.leave(replaced);
      this.tidy(replaced.steps);
    } else {
      this.remembered = document.activeElement;
    }
    performance.clearMarks?.(OVERLAY_RENDER_MARK);
    this.set({ id, seq: ++this.seq, steps, index: 0, ready: false, skipped: [], dir: 1, travelling: false, paused: false });
    this.options.onEvent({ type: 'started', runId: id, steps: steps.length });
    this.beginReady();
    return true;
  };

  next = (): void => {
    if (this.run) this.goTo(this.run.index + 1);
  };

  back = (): void => {
    if (this.run) this.goTo(this.run.index - 1);
  };

  /** Dismissed: End tour, Esc, the close button. */
  stop = (): void => {
    const run = this.run;
    if (!run) return;
    this.quiet();
    this.leave(run);
    const step = run.steps[run.index];
    if (step?.pieceId !== undefined) this.options.mark([step.pieceId], 'dismissed');
    this.options.onEvent({ type: 'dismissed', runId: run.id, step: step?.key ?? '', index: run.index });
    this.end(run);
  };

  takeDetour = (): void => {
    const run = this.run;
    const step = run?.steps[run.index];
    if (!run?.ready || !step) return;
    const detour = this.detourFor(step);
    if (detour.length === 0) return this.goTo(run.index + 1);
    this.quiet();
    this.leave(run);
    const steps = withDetour(run.steps, run.index, detour);
    this.markMoved(steps, run.index, run.index + 1);
    this.set({ ...run, steps, index: run.index + 1, target: undefined, ready: false, paused: false, travelling: false, dir: 1, skipped: run.skipped.filter((at) => at <= run.index) });
    this.beginReady();
  };

  carryOn = (): void => {
    const run = this.run;
    if (!run?.paused) return;
    this.set({ ...run, paused: false, travelling: false });
    this.beginReady();
  };

  /** The run ends with no word and no marks (the user signed out). */
  abandon(): void {
    const run = this.run;
    if (!run) return;
    this.quiet();
    this.leave(run);
    this.end(run);
  }

  private goTo(to: number): void {
    const run = this.run;
    if (!run) return;
    const step = run.steps[run.index];
    this.quiet();
    this.leave(run);
    // Next passes a detour by, even one taken before and left with Back.
    const steps = to === run.index + 1 && step?.detour && !step.inDetour ? withoutDetour(run.steps, run.index) : run.steps;
    this.markMoved(steps, run.index, to);
    if (to >= steps.length) {
      this.options.onEvent({ type: 'finished', runId: run.id });
      this.end(run);
      return;
    }
    let travelling = false;
    if (to > run.index && step?.step.onNext) {
      travelling = true;
      try {
        // Not awaited: a failure leaves the next step without its area, and the run pauses there.
        void Promise.resolve(step.step.onNext(this.stepHosts, this.context())).catch(() => {});
      } catch {
        // as above
      }
    }
    const index = Math.max(0, to);
    this.set({
      ...run,
      steps,
      index,
      target: undefined,
      ready: false,
      paused: false,
      travelling,
      dir: index >= run.index ? 1 : -1,
      skipped: run.skipped.filter((at) => at < index),
    });
    this.beginReady();
  }

  private passOver(): void {
    const run = this.run;
    if (!run) return;
    if (this.attempt?.prepared) this.leave(run);
    this.quiet();
    const skipped = [...run.skipped, run.index];
    let dir = run.dir;
    let next = run.index + dir;
    if (next < 0) {
      dir = 1;
      next = run.index + 1;
    }
    if (next >= run.steps.length) {
      this.markMoved(run.steps, run.index, run.steps.length);
      this.options.onEvent({ type: 'finished', runId: run.id });
      this.end(run);
      return;
    }
    if (next > run.index) this.markMoved(run.steps, run.index, next);
    this.set({ ...run, index: next, dir, skipped, ready: false, target: undefined });
    this.beginReady();
  }

  private pause(): void {
    const run = this.run;
    if (!run) return;
    this.quiet();
    this.set({ ...run, ready: false, target: undefined, paused: true });
  }

  private hostsChanged = (): void => {
    const run = this.run;
    const step = run?.steps[run.index];
    if (!run || run.paused || !step?.area || this.options.hosts.has(step.area)) return;
    // The user left the step's area (Back to the clouds while a step shows there).
    if (run.ready || this.attempt?.hadHost) this.pause();
  };

  private beginReady(): void {
    const run = this.run;
    if (!run || run.ready || run.paused) return;
    const attempt: Attempt = { controller: new AbortController(), hadHost: false, prepared: false };
    this.attempt = attempt;
    void this.ready(run, attempt);
  }

  private async ready(run: Run, attempt: Attempt): Promise<void> {
    const { signal } = attempt.controller;
    const planned = run.steps[run.index];
    if (!planned) return;
    const { step } = planned;
    const { hosts } = this.options;
    let travelling = run.travelling;
    if (planned.area) {
      if (planned.route !== undefined && !hosts.has(planned.area)) {
        this.options.navigate(planned.route);
        travelling = true;
      }
      const host = await hosts.waitFor(planned.area, travelling ? TRAVEL_WAIT_MS : HOST_WAIT_MS, signal);
      if (signal.aborted) return;
      if (!host) {
        const previous = run.steps[run.index - run.dir];
        if (planned.pieceWhen || travelling || previous?.area === planned.area) return this.pause();
        return this.passOver();
      }
      attempt.hadHost = true;
    }
    const context = this.context();
    if (!gatePasses(planned.pieceWhen, context) || !gatePasses(step.when, context)) return this.passOver();
    if (step.prepare) {
      attempt.prepared = true;
      try {
        await step.prepare(this.stepHosts);
      } catch {
        if (!signal.aborted) this.passOver();
        return;
      }
      if (signal.aborted) return;
    }
    const names = [step.target, step.fallbackTarget].filter((name): name is string => !!name);
    let target: Element | undefined;
    if (names.length > 0) {
      const waitMs = step.waitMs ?? (step.prepare ? TARGET_WAIT_MS : PRESENT_TARGET_WAIT_MS);
      target = await waitForTarget(names, waitMs, signal, this.acceptOf(step));
      if (signal.aborted) return;
      if (!target && step.ifMissing !== 'centre') return this.passOver();
    }
    if (target && bringIntoView(target)) {
      await waitUntilStill(target);
      if (signal.aborted) return;
    }
    const now = this.run;
    if (!now || now.seq !== run.seq || now.index !== run.index) return;
    const steps = typeof step.body === 'function' ? now.steps.map((at, index) => (index === now.index ? { ...at, step: resolveStep(at.step, this.context()) } : at)) : now.steps;
    this.set({ ...now, steps, target, ready: true, travelling });
    this.options.onEvent({ type: 'stepShown', runId: now.id, step: planned.key, index: now.index });
    this.watch();
  }

  private acceptOf(step: TourStep): ((element: Element) => boolean) | undefined {
    const accept = step.accept;
    if (!accept) return undefined;
    return (element) => {
      try {
        return accept(element, this.stepHosts);
      } catch {
        return false;
      }
    };
  }

  /** While a step shows: its own watcher, a click on its target, and a new element when the target leaves the page. */
  private watch(): void {
    const run = this.run;
    const planned = run?.steps[run.index];
    if (!run || !planned) return;
    const { step } = planned;
    let moved = false;
    const nextOnce = () => {
      if (moved) return;
      moved = true;
      if (this.run?.seq === run.seq && this.run.index === run.index) this.goTo(run.index + 1);
    };
    if (step.advanceWhen) {
      try {
        const cleanUp = step.advanceWhen(nextOnce, this.stepHosts);
        if (typeof cleanUp === 'function') this.watching.push(cleanUp);
      } catch {
        // the step shows without it
      }
    }
    if (step.advanceOn === 'targetClick' && run.target) {
      const target = run.target;
      target.addEventListener('click', nextOnce);
      this.watching.push(() => target.removeEventListener('click', nextOnce));
    }
    const names = [step.target, step.fallbackTarget].filter((name): name is string => !!name);
    if (names.length > 0 && run.target) {
      const accept = this.acceptOf(step);
      let frame = 0;
      const look = () => {
        const now = this.run;
        if (!now || now.seq !== run.seq || now.index !== run.index || !now.ready) return;
        if (now.target && !now.target.isConnected) {
          const found = names.map((name) => findTarget(name, accept)).find((element) => element !== undefined);
          if (found) this.set({ ...now, target: found });
        }
        frame = requestAnimationFrame(look);
      };
      frame = requestAnimationFrame(look);
      this.watching.push(() => cancelAnimationFrame(frame));
    }
  }

  /** Cancels the step's preparation and its watchers. */
  private quiet(): void {
    this.attempt?.controller.abort();
    this.attempt = undefined;
    for (const cleanUp of this.watching.splice(0)) {
      try {
        cleanUp();
      } catch {
        // ignored
      }
    }
  }

  private leave(run: Run): void {
    try {
      run.steps[run.index]?.step.leave?.(this.stepHosts);
    } catch {
      // the panel may already have gone
    }
  }

  private markMoved(steps: readonly PlannedStep[], from: number, to: number): void {
    const finished = piecesFinishedByMove(steps, from, to);
    if (finished.length > 0) this.options.mark(finished, 'finished');
  }

  private tidy(steps: readonly PlannedStep[]): void {
    const pieceIds = new Set(steps.flatMap((step) => (step.pieceId === undefined ? [] : [step.pieceId])));
    for (const id of pieceIds) {
      try {
        getTourPiece(id)?.onTourEnd?.(this.stepHosts);
      } catch {
        // ignored
      }
    }
  }

  private end(run: Run): void {
    noteTourEnded();
    this.tidy(run.steps);
    this.set(undefined);
    const element = this.remembered;
    this.remembered = null;
    setTimeout(() => {
      if (!this.run && element instanceof HTMLElement && element.isConnected) element.focus({ preventScroll: true });
    }, FOCUS_RETURN_MS);
  }

  private set(run: Run | undefined): void {
    this.run = run;
    for (const listener of [...this.listeners]) listener();
  }
}
