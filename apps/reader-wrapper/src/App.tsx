import { lazy, Suspense } from 'react';
import { isNativeShell } from '@lumenleaf/shell-bridge';

const KitShowcasePage = lazy(() => import('./KitShowcasePage'));

export function App() {
  if (window.location.pathname === '/dev/kits') {
    return (
      <Suspense fallback={null}>
        <KitShowcasePage />
      </Suspense>
    );
  }
  return (
    <main>
      <h1>Lumenleaf</h1>
      <p data-testid="shell-state">{isNativeShell() ? 'Running in the Lumenleaf shell' : 'Running in a browser'}</p>
    </main>
  );
}
