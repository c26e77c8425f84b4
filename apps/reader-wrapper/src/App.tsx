import { isNativeShell } from '@lumenleaf/shell-bridge';

export function App() {
  return (
    <main>
      <h1>Lumenleaf</h1>
      <p data-testid="shell-state">{isNativeShell() ? 'Running in the Lumenleaf shell' : 'Running in a browser'}</p>
    </main>
  );
}
