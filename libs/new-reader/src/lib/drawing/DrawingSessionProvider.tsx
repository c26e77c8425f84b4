// The reader's one drawing session, shared by the drawing palette and every page's layers. It lives as
// long as the reader is open; drawing mode (the store's `currentlyDrawing`) switches it on and off, and
// its saves are flushed whenever the page may go away.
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

const DrawingSessionContext = React.createContext<DrawingSessionValue | undefined>(undefined);

function operationsOf(session: DrawingSession) {
  const { subscribe: _subscribe, getSnapshot: _getSnapshot, ...operations } = session;
  return operations as Operations;
}

export function DrawingSessionProvider({ children }: { children: React.ReactNode }) {
  const store = useReaderStore();
  const [session] = React.useState(() => new DrawingSession({ getState: store.getState, dispatch: store.dispatch }));
  const state = React.useSyncExternalStore(session.subscribe, session.getSnapshot);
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
  }, [active, state.unsaved, session]);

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

  const operations = React.useMemo(() => operationsOf(session), [session]);
  const value = React.useMemo<DrawingSessionValue>(
    () => ({
      ...state,
      ...operations,
      active,
      tool: active ? state.tool : 'Select',
      canUndo: active && state.history.undo.length > 0,
      canRedo: active && state.history.redo.length > 0,
    }),
    [state, operations, active],
  );
  return <DrawingSessionContext.Provider value={value}>{children}</DrawingSessionContext.Provider>;
}

export function useDrawingSession(): DrawingSessionValue {
  const value = React.useContext(DrawingSessionContext);
  if (!value) throw new Error('useDrawingSession is used outside DrawingSessionProvider');
  return value;
}

/** For pieces that may be shown outside the reader (the developer pages' stage). */
export function useOptionalDrawingSession(): DrawingSessionValue | undefined {
  return React.useContext(DrawingSessionContext);
}
