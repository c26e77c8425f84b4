// Before a sign-out empties the queue: send what can still be sent, and say what would be lost, so
// the sign-in layer can ask the user before discarding changes nobody has saved yet.
import { currentLogin } from '../online/login';
import { getIsOnline } from '../online/onlineState';
import { listPendingChanges, type PendingChange } from './pendingChanges';
import { replayInProgress, syncPendingChanges } from './replay';

/**
 * Replays the signed-in user's queue while the server takes changes (in runs of the usual size, until
 * a run sends nothing more), then returns every change still unsent, of any user. An empty list means
 * the sign-out loses nothing.
 */
export async function replayBeforeSignOut(): Promise<PendingChange[]> {
  const login = await currentLogin();
  if (login && getIsOnline()) {
    for (;;) {
      await replayInProgress();
      const { attempted, synced } = await syncPendingChanges(login.userId);
      if (attempted === 0 || synced === 0) break;
    }
  }
  return listPendingChanges(undefined, 'pending');
}
