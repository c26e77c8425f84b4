// The bell's list and the review dialog, one pair per page: every bell, each cloud's "To review" and the
// dialog read and set the same state.
import { useSyncExternalStore } from 'react';

export interface PanelState {
  panelOpen: boolean;
  reviewOpen: boolean;
  /** The cloud the dialog was opened for; kept after it closes until the next opening. */
  reviewCloudId: string | undefined;
}

let state: PanelState = { panelOpen: false, reviewOpen: false, reviewCloudId: undefined };
const listeners = new Set<() => void>();

function update(next: Partial<PanelState>): void {
  state = { ...state, ...next };
  for (const listener of listeners) listener();
}

export function setPanelOpen(open: boolean): void {
  update({ panelOpen: open });
}

/** Opening the dialog closes the list and remembers the cloud. */
export function setNotesReviewOpen(open: boolean, cloudId?: string): void {
  update(open ? { reviewOpen: true, panelOpen: false, reviewCloudId: cloudId } : { reviewOpen: false });
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function usePanelState(): PanelState {
  return useSyncExternalStore(subscribe, () => state);
}

/** For tests: back to closed. */
export function resetPanelState(): void {
  update({ panelOpen: false, reviewOpen: false, reviewCloudId: undefined });
}
