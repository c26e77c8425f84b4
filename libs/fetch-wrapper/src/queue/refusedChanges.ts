// The user is told once of every change the server refused at replay, which was therefore not saved.
// Refused rows stay in the queue marked as told, so a page that closes before telling tells next time.
import { lmfLogger } from '@lumenleaf/common/logger';
import { listUnreportedFailures, markPendingChangesReported, type PendingChange } from './pendingChanges';

export interface RefusedChange {
  id: string;
  userId: string | null;
  entityType: string | null;
  entityId: string | null;
  action: PendingChange['action'];
  /** The server's refusal ("HTTP 400: <its reason>") or why the change was never sent. */
  error: string;
  /** What the change would have written, as JSON text. */
  body: string | null;
  createdAt: number;
}

type Listener = (changes: RefusedChange[]) => void;

const listeners = new Set<Listener>();
let telling: Promise<void> = Promise.resolve();

function refusal(change: PendingChange): RefusedChange {
  const { id, userId, entityType, entityId, action, body, createdAt } = change;
  return { id, userId, entityType, entityId, action, body, createdAt, error: change.lastError ?? 'Not saved' };
}

/** Tells the listeners of the refusals not told yet; one telling at a time, so none is told twice. */
export function reportRefusedChanges(): Promise<void> {
  telling = telling.then(async () => {
    if (listeners.size === 0) return;
    const untold = await listUnreportedFailures();
    if (untold.length === 0) return;
    const changes = untold.map(refusal);
    for (const listener of [...listeners]) {
      try {
        listener(changes);
      } catch (error) {
        lmfLogger.error('Error in refused changes listener:', error);
      }
    }
    await markPendingChangesReported(untold.map((change) => change.id));
  }).catch((error: unknown) => {
    lmfLogger.error('[fetch-wrapper] Could not report refused changes:', error);
  });
  return telling;
}

/** Registers a listener (the store's toasts); it hears at once of refusals still untold. */
export function subscribeToRefusedChanges(listener: Listener): () => void {
  listeners.add(listener);
  void reportRefusedChanges();
  return () => {
    listeners.delete(listener);
  };
}
