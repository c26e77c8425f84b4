// The transport as a fresh page load has it: its module state (online flag, proxy decision, known
// tables, write queue, replay mark) starts anew for every test that imports it through this.
import { vi } from 'vitest';

export type Transport = typeof import('../index');

export async function freshTransport(): Promise<Transport> {
  vi.resetModules();
  const transport = await import('../index');
  const { lmfLogger } = await import('@lumenleaf/common');
  lmfLogger.updateConfig({ level: 'NONE' });
  return transport;
}
