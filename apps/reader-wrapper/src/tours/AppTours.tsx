// The application's tour root, around the routes so a run survives moving between the library and a
// book: the catalogue registered once, the tours' context from the signed-in user and the device, the
// synced copy of the progress, the router's navigation, the pages' own tours and the usage events.
import { buildFlag, useIsOnline, useLumenleafAuth } from '@lumenleaf/common';
import { TourProvider, type PageTour } from '@lumenleaf/tour';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { registerAppTours } from './registerAppTours';
import { useAppTourContext } from './tourContext';
import { reportTourEvent } from './tourEvents';
import { useSyncedTourState } from './useSyncedTourState';

registerAppTours();

/** Reader view first: it wins over the reader behind it. */
const PAGE_TOURS: readonly PageTour[] = [
  { area: 'readerView', run: 'reader-view', label: 'Tour of Immersive Reader', bottom: 88 },
  { area: 'reader', run: 'reader', label: 'Tour of the reader', bottom: 88 },
  { area: 'library', run: 'library', label: 'Tour of My clouds' },
];

export function AppTours({ children }: { children: ReactNode }) {
  const { user } = useLumenleafAuth();
  const online = useIsOnline();
  const navigate = useNavigate();
  const context = useAppTourContext(user, online);
  const synced = useSyncedTourState(user?.id, online);
  // The tours' benchmark measures the page without them too.
  if (buildFlag('BENCH_WITHOUT_TOURS')) return <>{children}</>;
  return (
    <TourProvider userId={user?.id} context={context} {...synced} navigate={navigate} onEvent={reportTourEvent} pageTours={PAGE_TOURS}>
      {children}
    </TourProvider>
  );
}
