// The tour runner above the application's routes, so that a run survives moving from page to page: the
// signed-in user's saved progress, the registry of area hosts, the run state machine, and what a run
// draws (the overlay or the paused pill), the help tab and the tours list.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { TourHostTable } from './hostRegistry';
import { TourApiContext, TourRuntimeContext, type TourApi, type TourRuntime } from './hosts';
import { TourHelp, type PageTour } from './help/TourHelp';
import { ToursList } from './help/ToursList';
import { TourOverlay } from './overlay/TourOverlay';
import { TourPaused } from './overlay/TourPaused';
import { detourPlace, runProgress } from './planning';
import { hasSeenPiece, markPiece } from './progress';
import { TourProgress } from './progressSync';
import type { TourContext, TourEvent, TourPiece, TourState } from './records';
import { getTourPiece } from './registry';
import { TourRunner } from './runner';

/** A tour chosen in the list starts once the dialog has closed. */
export const LIST_START_MS = 150;

export interface TourProviderProps {
  /** No user: no tours and nothing stored. */
  userId?: string;
  /** The application's context; the area hosts add their facts. */
  context: Omit<TourContext, 'library' | 'book'>;
  /** The synced copy, parsed. */
  remoteState?: TourState;
  /** The user's app states finished loading, well or not. */
  remoteLoaded?: boolean;
  /** Writes the synced copy; answers false when it sent nothing. */
  saveRemoteState?: (state: TourState) => boolean | void;
  navigate(path: string): void;
  onEvent?: (event: TourEvent) => void;
  /** In order of preference: the first whose area has a host is the help tab's page tour. */
  pageTours?: readonly PageTour[];
  children?: ReactNode;
}

export function TourProvider({ userId, context, remoteState, remoteLoaded = false, saveRemoteState, navigate, onEvent, pageTours = [], children }: TourProviderProps) {
  const latest = useRef({ userId, context, navigate, onEvent });
  latest.current = { userId, context, navigate, onEvent };

  const [hosts] = useState(() => new TourHostTable());
  const [progress] = useState(() => new TourProgress(saveRemoteState));
  progress.setSave(saveRemoteState);
  const [tourState, setTourState] = useState(progress.state);

  const mark = useCallback(
    (ids: readonly string[], how: 'finished' | 'dismissed') => {
      const known = ids.map(getTourPiece).filter((piece): piece is TourPiece => piece !== undefined);
      if (known.length === 0) return;
      if (progress.change((state) => known.reduce((next, piece) => markPiece(next, piece.id, piece.version, how), state))) setTourState(progress.state);
    },
    [progress],
  );

  const [runner] = useState(
    () =>
      new TourRunner({
        hosts,
        context: () => latest.current.context as TourContext,
        navigate: (path) => latest.current.navigate(path),
        onEvent: (event) => latest.current.onEvent?.(event),
        mark: (ids, how) => mark(ids, how),
        hasUser: () => latest.current.userId !== undefined,
      }),
  );
  const run = useSyncExternalStore(runner.subscribe, runner.getRun);
  const hostsVersion = useSyncExternalStore(hosts.subscribe, () => hosts.version);

  // A new user: their device copy, and no run of the one before.
  useLayoutEffect(() => {
    runner.abandon();
    progress.setUser(userId);
    setTourState(progress.state);
  }, [userId, runner, progress]);

  // Each new synced copy is merged in; so is the same copy once the page is back online, so a change
  // made offline reaches the server once.
  const online = context.online;
  useEffect(() => {
    if (progress.syncWith(remoteState)) setTourState(progress.state);
  }, [remoteState, remoteLoaded, online, userId, progress]);

  const [listOpen, setListOpen] = useState(false);
  const openList = useCallback(() => setListOpen(true), []);
  const startFromList = useCallback(
    (id: string) => {
      setListOpen(false);
      setTimeout(() => runner.start(id), LIST_START_MS);
    },
    [runner],
  );

  const running = run !== undefined;
  const synced = remoteLoaded || !saveRemoteState;
  const api = useMemo<TourApi>(
    () => ({
      start: runner.start,
      stop: runner.stop,
      running,
      synced,
      state: tourState,
      hasSeen: (pieceId) => {
        const piece = getTourPiece(pieceId);
        return !!piece && hasSeenPiece(tourState, pieceId, piece.version);
      },
      canRun: runner.canRun,
      answerOffer: (answer) => {
        if (progress.change((state) => ({ ...state, offer: { answer, at: new Date().toISOString() } }))) setTourState(progress.state);
      },
      openList,
    }),
    // What can be run changes with the hosts on screen and with the context.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [runner, running, synced, tourState, progress, openList, hostsVersion, context],
  );
  // The same object for the provider's life, its `api` the latest: hosting an area renders nothing again.
  const latestApi = useRef(api);
  latestApi.current = api;
  const runtime = useMemo<TourRuntime>(
    () => ({
      hosts,
      get api() {
        return latestApi.current;
      },
    }),
    [hosts],
  );

  const planned = run?.steps[run.index];
  const shownProgress = useMemo(() => (run ? runProgress(run.steps, run.index, run.skipped) : { index: 0, count: 0 }), [run?.steps, run?.index, run?.skipped]); // eslint-disable-line react-hooks/exhaustive-deps
  const detour = useMemo(() => (run ? detourPlace(run.steps, run.index, run.skipped) : undefined), [run?.steps, run?.index, run?.skipped]); // eslint-disable-line react-hooks/exhaustive-deps
  const offersDetour = !!run?.ready && !!planned && runner.detourFor(planned).length > 0;
  const canCarryOn = !planned?.area || hosts.has(planned.area);
  const paused = run?.paused ? { canCarryOn, onCarryOn: runner.carryOn, onEnd: runner.stop } : undefined;
  const pageTour = pageTours.find((page) => hosts.has(page.area));

  return (
    <TourRuntimeContext.Provider value={runtime}>
      <TourApiContext.Provider value={api}>
        {children}
        {run && planned && !run.paused && (
          <TourOverlay
            step={planned}
            index={shownProgress.index}
            count={shownProgress.count}
            detour={detour}
            detourLabel={offersDetour ? planned.detour?.label : undefined}
            onDetour={runner.takeDetour}
            ready={run.ready}
            target={run.target}
            onNext={runner.next}
            onBack={runner.back}
            onClose={runner.stop}
          />
        )}
        {run?.paused && planned && (
          <TourPaused canCarryOn={canCarryOn} where={planned.area === 'library' ? 'your clouds' : 'the book'} onCarryOn={runner.carryOn} onEnd={runner.stop} />
        )}
        {userId !== undefined && (
          <>
            <TourHelp page={pageTour} canRun={api.canRun} onStart={runner.start} onAllTours={openList} paused={paused} />
            <ToursList open={listOpen} onOpenChange={setListOpen} onStart={startFromList} />
          </>
        )}
      </TourApiContext.Provider>
    </TourRuntimeContext.Provider>
  );
}
