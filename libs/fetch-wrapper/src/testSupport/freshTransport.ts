// The transport as a fresh page load has it: its module state (online flag, proxy decision, known
// tables, write queue, replay mark) starts anew for every test that imports it through this.
import { vi } from 'vitest';
import type * as TransportModule from '../index';

export type Transport = typeof TransportModule;

export async function freshTransport(): Promise<Transport> {
  vi.resetModules();
  const transport = await import('../index');
  const { lmfLogger } = await import('@lumenleaf/common/logger');
  lmfLogger.updateConfig({ level: 'NONE' });
  return transport;
}
