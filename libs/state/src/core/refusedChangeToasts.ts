// Changes made offline that the server refused when they were sent later: the transport tells of
// each once, and each becomes a toast like any refused save, so the user knows what was not saved.
import { subscribeToRefusedChanges, type RefusedChange } from '@lumenleaf/api-client';
import { jobsActions } from './jobsSlice';
import type { AppDispatch } from './storeState';

/** "annotation" → "Annotation", "app_state" → "App state". */
function subjectOf(entityType: string | null): string {
  if (!entityType) return 'A change';
  const words = entityType.replace(/_/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}

export function refusedChangeToast(change: RefusedChange) {
  return jobsActions.addJob({ id: `refused-change-${change.id}`, description: `${subjectOf(change.entityType)} not saved: ${change.error}` });
}

/** Inside the shell, at start: toasts for refused offline changes until the returned function is called. */
export function toastRefusedChanges(
  dispatch: AppDispatch,
  subscribe: typeof subscribeToRefusedChanges = subscribeToRefusedChanges,
): () => void {
  return subscribe((changes) => {
    for (const change of changes) dispatch(refusedChangeToast(change));
  });
}
