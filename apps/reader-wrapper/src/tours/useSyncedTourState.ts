// The synced copy of the user's tour progress: the app state tagged exactly {realm: "TourState"}, loaded
// once per user, and written whole (the server keeps the newest date and replaces the state) only
// online and once the user's app states are here, so this device never replaces progress made on
// others before it has seen it.
import { appStatesActions, appStatesSelectors, useAppDispatch, useAppSelector, useAppStore, type AppState } from '@lumenleaf/state';
import { parseTourState, TOUR_STATE_REALM, type TourState } from '@lumenleaf/tour';
import { useCallback, useEffect, useMemo, useRef } from 'react';

export function findTourStateRecord(appStates: readonly AppState[]): AppState | undefined {
  return appStates.find((appState) => {
    const keys = Object.keys(appState.tags ?? {});
    return keys.length === 1 && appState.tags.realm === TOUR_STATE_REALM;
  });
}

export interface SyncedTourState {
  remoteState: TourState | undefined;
  remoteLoaded: boolean;
  saveRemoteState(state: TourState): boolean;
}

export function useSyncedTourState(userId: string | undefined, online: boolean): SyncedTourState {
  const dispatch = useAppDispatch();
  const appStates = useAppSelector(appStatesSelectors.getAppStates);
  const status = useAppSelector(appStatesSelectors.getAppStatesStatus);
  const loaded = useAppSelector(appStatesSelectors.getAppStatesLoaded);

  // Asked once per user, unless the store holds their set already or a load is running: the library
  // below asks too, and its effect runs first, so the store is read as it is now.
  const store = useAppStore();
  const askedFor = useRef<string | undefined>(undefined);
  useEffect(() => {
    const now = store.getState().AppStatesState;
    if (!userId || askedFor.current === userId || now.loadedForUserId === userId || now.status === 'loading') return;
    askedFor.current = userId;
    void dispatch(appStatesActions.asyncActions.getAppStates({}));
  }, [dispatch, store, userId, status]);

  const stored = findTourStateRecord(appStates)?.state;
  const remoteState = useMemo(() => parseTourState(stored), [stored]);

  const latest = useRef({ online, loaded });
  latest.current = { online, loaded };
  const saveRemoteState = useCallback(
    (state: TourState) => {
      if (!latest.current.online || !latest.current.loaded) return false;
      void dispatch(appStatesActions.asyncActions.updateAppState({ tags: { realm: TOUR_STATE_REALM }, state: JSON.parse(JSON.stringify(state)) as Record<string, unknown> }));
      return true;
    },
    [dispatch],
  );
  return { remoteState, remoteLoaded: loaded || status === 'failed', saveRemoteState };
}
