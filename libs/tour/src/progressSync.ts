// Keeps the signed-in user's tour progress in three places together: in memory, on this device and in
// the synced copy on the server. Every copy is merged before a write, because the server replaces the
// state whole; the same merged state is pushed only once, since a refused save brings the old synced
// copy back, which would merge to the same state and be pushed again without end.
import { emptyTourState, mergeTourStates, readLocalTourState, sameTourState, writeLocalTourState } from './progress';
import type { TourState } from './records';

export interface TourProgressStorage {
  read(userId: string): TourState | undefined;
  write(userId: string, state: TourState): void;
}

const deviceStorage: TourProgressStorage = { read: readLocalTourState, write: writeLocalTourState };

/**
 * Saves the state as the synced copy; answers false when it sent nothing (offline, the user's app
 * states not loaded yet), so the state still counts as not pushed.
 */
export type SaveTourState = (state: TourState) => boolean | void;

export class TourProgress {
  private userId: string | undefined;
  private remote: TourState | undefined;
  private lastPushed: TourState | undefined;
  state: TourState = emptyTourState();

  constructor(
    private save: SaveTourState | undefined,
    private readonly storage: TourProgressStorage = deviceStorage,
  ) {}

  setSave(save: SaveTourState | undefined): void {
    this.save = save;
  }

  /** The in-memory state becomes this user's device copy, or an empty state. */
  setUser(userId: string | undefined): void {
    if (userId === this.userId) return;
    this.userId = userId;
    this.remote = undefined;
    this.lastPushed = undefined;
    this.state = (userId !== undefined ? this.storage.read(userId) : undefined) ?? emptyTourState();
  }

  /**
   * The synced copy as it now is (also called again when the page is back online, so a change made
   * offline reaches the server once). Answers whether the in-memory state changed.
   */
  syncWith(remote: TourState | undefined): boolean {
    this.remote = remote;
    const userId = this.userId;
    if (userId === undefined) return false;
    const merged = mergeTourStates(this.storage.read(userId) ?? this.state, remote);
    this.storage.write(userId, merged);
    if (!sameTourState(merged, remote ?? emptyTourState()) && !(this.lastPushed && sameTourState(merged, this.lastPushed))) this.push(merged);
    if (sameTourState(merged, this.state)) return false;
    this.state = merged;
    return true;
  }

  /** A change made here; answers whether there was one. */
  change(update: (state: TourState) => TourState): boolean {
    const userId = this.userId;
    if (userId === undefined) return false;
    const next = update(this.state);
    if (next === this.state) return false;
    this.state = next;
    this.storage.write(userId, next);
    this.push(mergeTourStates(next, this.remote));
    return true;
  }

  private push(state: TourState): void {
    if (!this.save) return;
    if (this.save(state) !== false) this.lastPushed = state;
  }
}
