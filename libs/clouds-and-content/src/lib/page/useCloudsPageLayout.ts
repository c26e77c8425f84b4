// The user's saved layout: loaded once per user, waited for at most 4 s, saved whole with each change
// (the store shows it at once and puts the last one back when the server refuses it), or kept for this
// visit only when it could not be loaded.
import {
  appStatesActions,
  appStatesSelectors,
  useAppDispatch,
  useAppSelector,
  type AppStatesState,
} from '@lumenleaf/state';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import {
  CLOUDS_PAGE_LOAD_WAIT_MS,
  CLOUDS_PAGE_REALM,
  cloudsPageLoad,
  findCloudsPageRecord,
  mergeLayout,
  parseCloudsPage,
  type CloudsPageState,
} from '../rules/cloudsPage';

export interface CloudsPageLayout {
  layout: CloudsPageState;
  /** The page may show its list. */
  show: boolean;
  updateCloudsPage(change: Partial<CloudsPageState>): void;
}

type Notify = (name: string, description: string) => void;

export function useCloudsPageLayout(userId: string | undefined, notify: Notify): CloudsPageLayout {
  const dispatch = useAppDispatch();
  const appStates = useAppSelector(appStatesSelectors.getAppStates);
  const wholeSetLoaded = useAppSelector(appStatesSelectors.getAppStatesLoaded);
  const failed = useAppSelector(appStatesSelectors.getAppStatesFailed);
  const status = useAppSelector(appStatesSelectors.getAppStatesStatus);
  const loadedFor = useAppSelector((state: { AppStatesState: AppStatesState }) => state.AppStatesState.loadedForUserId);

  // Asked once per user, unless the store already holds their set or a load is running.
  const askedFor = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!userId || askedFor.current === userId || loadedFor === userId || status === 'loading') return;
    askedFor.current = userId;
    void dispatch(appStatesActions.asyncActions.getAppStates({}));
  }, [dispatch, userId, loadedFor, status]);

  const recordState = findCloudsPageRecord(appStates)?.state;
  // Once the user's whole set has been here, a later narrower read leaves the page with what it knew.
  const remembered = useRef<{ userId: string; state: unknown } | undefined>(undefined);
  if (wholeSetLoaded && userId && (remembered.current?.userId !== userId || remembered.current.state !== recordState)) {
    remembered.current = { userId, state: recordState };
  }
  const known = remembered.current?.userId === userId ? remembered.current : undefined;
  const savedState = recordState ?? known?.state;
  const saved = useMemo(() => parseCloudsPage(savedState), [savedState]);
  const loaded = wholeSetLoaded || known !== undefined;

  const [waitedFor, setWaitedFor] = useState<string | undefined>(undefined);
  useEffect(() => {
    if (!userId || loaded) return;
    const timer = setTimeout(() => setWaitedFor(userId), CLOUDS_PAGE_LOAD_WAIT_MS);
    return () => clearTimeout(timer);
  }, [userId, loaded]);

  const [visitOnly, setVisitOnly] = useState<{ userId: string | undefined; state: CloudsPageState } | undefined>(undefined);
  const visitState = visitOnly && visitOnly.userId === userId ? visitOnly.state : undefined;
  const decision = cloudsPageLoad({ loaded, failed, waitedTooLong: waitedFor === userId, changedBeforeLoad: visitState !== undefined });
  const layout = visitState ?? saved;

  // Every change builds on the latest layout at once, so quick successive changes do not undo each other.
  const latest = useRef(layout);
  const seen = useRef(layout);
  if (seen.current !== layout) {
    seen.current = layout;
    latest.current = layout;
  }
  const mayShow = useRef(decision);
  mayShow.current = decision;
  const warnedVisitOnly = useRef<string | undefined>(undefined);
  const notifyRef = useRef(notify);
  notifyRef.current = notify;

  const updateCloudsPage = useCallback(
    (change: Partial<CloudsPageState>) => {
      const next = mergeLayout(latest.current, change);
      latest.current = next;
      if (!mayShow.current.save) {
        setVisitOnly({ userId, state: next });
        if (warnedVisitOnly.current !== userId) {
          warnedVisitOnly.current = userId;
          notifyRef.current('Layout not saved', 'Your saved layout couldn’t be loaded, so changes last until you leave this page.');
        }
        return;
      }
      void dispatch(appStatesActions.asyncActions.updateAppState({ tags: { realm: CLOUDS_PAGE_REALM }, state: { ...next } })).then((result) => {
        if (result.meta.requestStatus === 'rejected') notifyRef.current('Layout not saved', 'Your change to the clouds page couldn’t be saved. Try again.');
      });
    },
    [dispatch, userId],
  );

  return { layout, show: decision.show, updateCloudsPage };
}
