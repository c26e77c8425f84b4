// Tour areas: a screen on show registers itself as the host of its area, with the actions its tour steps
// may call and the facts the tours' gates read. The tour runner provides the registry and the running
// tour through `TourRuntimeContext`; without a runner every screen still registers, and nothing happens.
import { createContext, useContext, useEffect, useMemo, useRef } from 'react';
import { emptyTourState } from './progress';
import type { TourState } from './records';

export type TourHostActions = Record<string, unknown>;
export type TourFacts = Record<string, unknown>;

export interface TourHostRegistry {
  /** Registers `host` for `area`; answers the unregistration, which leaves a newer host of the area alone. */
  register(area: string, host: TourHostActions): () => void;
  setFacts(area: string, host: TourHostActions, facts: TourFacts): void;
}

/** What screens use of the tour runner. */
export interface TourApi {
  /** Starts a tour or a single piece; false without a user or when nothing in it applies. */
  start(id: string): boolean;
  /** Dismisses the running tour. */
  stop(): void;
  /** A run exists (also while paused). */
  running: boolean;
  /** The synced copy of the progress has loaded, or nothing is synced. */
  synced: boolean;
  state: TourState;
  /** The piece exists and was seen at its current version. */
  hasSeen(pieceId: string): boolean;
  /** A user is signed in and the id plans to at least one step now. */
  canRun(id: string): boolean;
  answerOffer(answer: 'started' | 'never'): void;
  /** Opens the list of tours; absent while there is no list to open, and screens then offer none. */
  openList?: () => void;
}

export interface TourRuntime {
  hosts: TourHostRegistry;
  api: TourApi;
}

export const TourRuntimeContext = createContext<TourRuntime | undefined>(undefined);
/**
 * The runner's API as it changes (a run starting or ending, progress marked), apart from the runtime the
 * hosts register with, which stays the same object: a screen that hosts an area renders again only
 * when it reads the API itself.
 */
export const TourApiContext = createContext<TourApi | undefined>(undefined);

/** The API without a runner: nothing runs, nothing has been seen. */
export const inertTourApi: TourApi = {
  start: () => false,
  stop: () => {},
  running: false,
  synced: false,
  state: emptyTourState(),
  hasSeen: () => false,
  canRun: () => false,
  answerOffer: () => {},
};

export function useTour(): TourApi {
  const runtime = useContext(TourRuntimeContext);
  return useContext(TourApiContext) ?? runtime?.api ?? inertTourApi;
}

/** A stable object whose members are read from, and whose functions call, the latest actions given. */
function forwarder(latest: { current: TourHostActions }): TourHostActions {
  return new Proxy({} as TourHostActions, {
    get(_, member: string) {
      const value = latest.current[member];
      return typeof value === 'function' ? (...args: unknown[]) => (latest.current[member] as (...a: unknown[]) => unknown)(...args) : value;
    },
    has: (_, member) => member in latest.current,
    ownKeys: () => Reflect.ownKeys(latest.current),
    getOwnPropertyDescriptor: (_, member) => ({ ...Reflect.getOwnPropertyDescriptor(latest.current, member), configurable: true }),
  });
}

/** While the calling screen is mounted, registers it as the host of `area`; facts are re-sent when their JSON changes. */
export function useTourHost(area: string, actions: TourHostActions, facts?: TourFacts): void {
  const registry = useContext(TourRuntimeContext)?.hosts;
  const latest = useRef(actions);
  latest.current = actions;
  const host = useMemo(() => forwarder(latest), []);
  useEffect(() => registry?.register(area, host), [registry, area, host]);
  const factsText = facts === undefined ? undefined : JSON.stringify(facts);
  useEffect(() => {
    if (registry && factsText !== undefined) registry.setFacts(area, host, JSON.parse(factsText) as TourFacts);
  }, [registry, area, host, factsText]);
}
