// The page's entry: the store (its preferences restored in the background), the transport inside the
// shell, then the provider stack rendered into #root.
import { lazy, StrictMode, Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import 'virtual:lumenleaf-fonts.css';
import '@lumenleaf/design-system/styles.css';
import { buildFlag, isNativeShell } from '@lumenleaf/common';
import * as stateLibrary from '@lumenleaf/state';
import { AppRoot, createQueryClient } from './AppRoot';
import { readEnvironment } from './bootstrap/environment';
import { initializeTransport } from './bootstrap/transport';
import { markBooksChanges, markLibraryFilled } from './bootstrap/libraryTimings';

const KitShowcasePage = lazy(() => import('./KitShowcasePage'));
const ReaderHarnessPage = lazy(() => import('./ReaderHarnessPage'));
const AssessmentEditorPage = lazy(() => import('./AssessmentEditorPage'));
const AnnotationStagePage = lazy(() => import('./AnnotationStagePage'));
const TouchSelectionPage = lazy(() => import('./TouchSelectionPage'));

const root = createRoot(document.getElementById('root')!);
if (window.location.pathname === '/dev/kits') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <KitShowcasePage />
      </Suspense>
    </StrictMode>,
  );
} else if (window.location.pathname === '/dev/assessment-editor') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <AssessmentEditorPage />
      </Suspense>
    </StrictMode>,
  );
} else if (window.location.pathname === '/dev/annotations') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <AnnotationStagePage />
      </Suspense>
    </StrictMode>,
  );
} else if (window.location.pathname === '/dev/touch-selection') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <TouchSelectionPage />
      </Suspense>
    </StrictMode>,
  );
} else if (window.location.pathname === '/dev/reader') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <ReaderHarnessPage />
      </Suspense>
    </StrictMode>,
  );
} else {
  const environment = readEnvironment();
  const { store } = stateLibrary.createAppStore();
  // Page tests reach the store and its actions here, to see what it holds and to send what no screen sends yet.
  if (buildFlag('EXPOSE_STORE')) (window as { __LMF_STORE__?: unknown }).__LMF_STORE__ = { store, actions: stateLibrary };
  // Offline changes the server refused when they were replayed are told to the user once each.
  if (isNativeShell()) stateLibrary.toastRefusedChanges(store.dispatch);
  markLibraryFilled(store);
  markBooksChanges(store);
  void initializeTransport(environment.auth.authority).finally(() =>
    root.render(
      <StrictMode>
        <AppRoot store={store} environment={environment} queryClient={createQueryClient()} />
      </StrictMode>,
    ),
  );
}
