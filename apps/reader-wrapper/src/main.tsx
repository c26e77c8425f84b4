// The page's entry: the store (its preferences restored in the background), the transport inside the
// shell, then the provider stack rendered into #root.
import { lazy, StrictMode, Suspense } from 'react';
import { createRoot } from 'react-dom/client';
import 'virtual:lumenleaf-fonts.css';
import '@lumenleaf/design-system/styles.css';
import { createAppStore } from '@lumenleaf/state';
import { AppRoot, createQueryClient } from './AppRoot';
import { readEnvironment } from './bootstrap/environment';
import { initializeTransport } from './bootstrap/transport';

const KitShowcasePage = lazy(() => import('./KitShowcasePage'));

const root = createRoot(document.getElementById('root')!);
if (window.location.pathname === '/dev/kits') {
  root.render(
    <StrictMode>
      <Suspense fallback={null}>
        <KitShowcasePage />
      </Suspense>
    </StrictMode>,
  );
} else {
  const environment = readEnvironment();
  const { store } = createAppStore();
  void initializeTransport(environment.auth.authority).finally(() =>
    root.render(
      <StrictMode>
        <AppRoot store={store} environment={environment} queryClient={createQueryClient()} />
      </StrictMode>,
    ),
  );
}
