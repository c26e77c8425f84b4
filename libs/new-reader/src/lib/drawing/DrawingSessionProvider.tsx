// The reader's one drawing session, shared by the drawing palette and every page's layers. It lives as
// long as the reader is open; drawing mode (the store's `currentlyDrawing`) switches it on and off, and
// its saves are flushed whenever the page may go away. A view reads only the part of the session it
// shows (`useDrawingState`), so a keystroke in a text box redraws the box's page and not the palette or
// the other pages; event handlers take the session itself (`useDrawingOperations`) and read it then.
import * as React from 'react';
import { onCloseRequested } from '@lumenleaf/shell-bridge';
import { annotationsSelectors } from '@lumenleaf/state';
import { useReaderSelector, useReaderStore } from '../store/hooks';
import { DrawingSession, type DrawingSessionState, type DrawTool } from './drawingSession';

type Operations = Omit<DrawingSession, 'subscribe' | 'getSnapshot'>;

export interface DrawingSessionValue extends DrawingSessionState, Pick<Operations, keyof Operations> {
  /** Drawing mode is on. */
  active: boolean;
  tool: DrawTool;
  canUndo: boolean;
  canRedo: boolean;
}

interface Shared {
  session: DrawingSession;
  active: boolean;
}

const DrawingSessionContext = React.createContext<Shared | undefined>(undefined);

function operationsOf(session: DrawingSession) {
  const { subscribe: _subscribe, getSnapshot: _getSnapshot, ...operations } = session;
  return operations as Operations;
}

const operationsCache = new WeakMap<DrawingSession, Operations>();
const valueCache = new WeakMap<DrawingSessionState, { active: boolean; value: DrawingSessionValue }>();

/**
 * The session as the views see it, one value for each state of it, shared by every view: the tool is
 * Select and nothing is undoable while drawing mode is off.
 */
function valueOf(session: DrawingSession, active: boolean): DrawingSessionValue {
  const state = session.getSnapshot();
  const cached = valueCache.get(state);
  if (cached?.active === active) return cached.value;
  let operations = operationsCache.get(session);
  if (!operations) operationsCache.set(session, (operations = operationsOf(session)));
  const value: DrawingSessionValue = {
    ...state,
    ...operations,
    active,
    tool: active ? state.tool : 'Select',
    canUndo: active && state.history.undo.length > 0,
    canRedo: active && state.history.redo.length > 0,
  };
  valueCache.set(state, { active, value });
  return value;
}

export function DrawingSessionProvider({ children }: { children: React.ReactNode }) {
  const store = useReaderStore();
  const [session] = React.useState(() => new DrawingSession({ getState: store.getState, dispatch: store.dispatch }));
  const unsaved = React.useSyncExternalStore(session.subscribe, () => session.getSnapshot().unsaved);
  const active = Boolean(useReaderSelector(annotationsSelectors.getCurrentlyDrawing));
  const penPreference = useReaderSelector((root) => (root.ApplicationState.userPrefs.annoPrefs as Record<string, unknown>)?.Path);

  const wasActive = React.useRef(false);
  React.useEffect(() => {
    if (active && !wasActive.current) session.started();
    wasActive.current = active;
  }, [active, session]);

  // Once drawing mode is over, the overrides go as their saves settle; again whenever the count changes.
  React.useEffect(() => {
    if (!active) void session.settleOverrides();
  }, [active, unsaved, session]);

  const firstPreference = React.useRef(penPreference);
  React.useEffect(() => {
    if (penPreference !== firstPreference.current) session.penPreferenceArrived();
  }, [penPreference, session]);

  React.useEffect(() => {
    const onHidden = () => document.visibilityState === 'hidden' && void session.flush();
    document.addEventListener('visibilitychange', onHidden);
    // In the program's window the close waits for this flush; in a browser it runs at pagehide.
    const stopClose = onCloseRequested(() => session.flush());
    return () => {
      document.removeEventListener('visibilitychange', onHidden);
      stopClose();
      void session.flush();
    };
  }, [session]);

  const shared = React.useMemo(() => ({ session, active }), [session, active]);
  return <DrawingSessionContext.Provider value={shared}>{children}</DrawingSessionContext.Provider>;
}

const NO_SUBSCRIPTION = () => () => {};

/**
 * The part of the session `select` picks, read again whenever the session changes; the view renders
 * again only when `equal` finds the pick changed. Outside a provider it is `fallback`.
 */
function useSelected<T>(shared: Shared | undefined, select: (value: DrawingSessionValue) => T, equal: (a: T, b: T) => boolean, fallback: T): T {
  const last = React.useRef<{ state: DrawingSessionState; active: boolean; select: unknown; picked: T } | undefined>(undefined);
  const read = () => {
    if (!shared) return fallback;
    const state = shared.session.getSnapshot();
    const was = last.current;
    if (was && was.state === state && was.active === shared.active && was.select === select) return was.picked;
    const fresh = select(valueOf(shared.session, shared.active));
    const picked = was && equal(was.picked, fresh) ? was.picked : fresh;
    last.current = { state, active: shared.active, select, picked };
    return picked;
  };
  return React.useSyncExternalStore(shared?.session.subscribe ?? NO_SUBSCRIPTION, read);
}

function useShared(): Shared {
  const shared = React.useContext(DrawingSessionContext);
  if (!shared) throw new Error('The drawing session is used outside DrawingSessionProvider');
  return shared;
}

/** The part of the session a view shows; `equal` decides when it has changed (by identity unless told). */
export function useDrawingState<T>(select: (value: DrawingSessionValue) => T, equal: (a: T, b: T) => boolean = Object.is): T {
  return useSelected(useShared(), select, equal, undefined as T);
}

/** As `useDrawingState`, for pieces that may be shown outside the reader (the developer pages' stage). */
export function useOptionalDrawingState<T>(select: (value: DrawingSessionValue) => T, fallback: T, equal: (a: T, b: T) => boolean = Object.is): T {
  return useSelected(React.useContext(DrawingSessionContext), select, equal, fallback);
}

/** The session itself, for what happens on an event; renders again only as drawing mode switches. */
export function useDrawingOperations(): DrawingSession {
  return useShared().session;
}

/** For pieces that may be shown outside the reader. */
export function useOptionalDrawingOperations(): DrawingSession | undefined {
  return React.useContext(DrawingSessionContext)?.session;
}

const everything = (value: DrawingSessionValue) => value;

/** The whole session, rendering again on every change of it. */
export function useDrawingSession(): DrawingSessionValue {
  return useDrawingState(everything);
}
