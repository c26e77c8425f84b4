import { describe, expect, it } from 'vitest';
import { markPiece, parseTourState, sameTourState } from './progress';
import { TourProgress, type TourProgressStorage } from './progressSync';
import type { TourState } from './records';

function memoryStorage(): TourProgressStorage & { held: Map<string, TourState> } {
  const held = new Map<string, TourState>();
  return { held, read: (userId) => held.get(userId), write: (userId, state) => void held.set(userId, state) };
}

const seen = (id: string, at: string) => markPiece(parseTourState({ pieces: {} })!, id, 1, 'finished', at);

describe('keeping the copies together', () => {
  it('pushes a merged state once: a refused save brings the old copy back and is not pushed again until the next change', () => {
    const storage = memoryStorage();
    const pushed: TourState[] = [];
    const progress = new TourProgress((state) => void pushed.push(state), storage);
    storage.held.set('u1', seen('library.search', '2026-03-01T00:00:00Z'));
    progress.setUser('u1');

    const server = seen('library.cloud', '2026-03-02T00:00:00Z');
    expect(progress.syncWith(server)).toBe(true);
    expect(pushed).toHaveLength(1);
    expect(Object.keys(pushed[0]!.pieces).sort()).toEqual(['library.cloud', 'library.search']);
    expect(sameTourState(storage.held.get('u1'), pushed[0])).toBe(true);

    // The server refused it: the store puts the old synced copy back, which merges to the same state.
    progress.syncWith(parseTourState(JSON.parse(JSON.stringify(server))));
    progress.syncWith(server);
    expect(pushed).toHaveLength(1);

    // The next change made here tries again, merged with the synced copy.
    expect(progress.change((state) => markPiece(state, 'library.layout', 1, 'dismissed', '2026-03-03T00:00:00Z'))).toBe(true);
    expect(pushed).toHaveLength(2);
    expect(Object.keys(pushed[1]!.pieces).sort()).toEqual(['library.cloud', 'library.layout', 'library.search']);
    // A change that changes nothing sends nothing.
    expect(progress.change((state) => state)).toBe(false);
    expect(pushed).toHaveLength(2);
  });

  it('sends a change made offline once the page is back online, and only once', () => {
    const storage = memoryStorage();
    const pushed: TourState[] = [];
    let online = true;
    const progress = new TourProgress((state) => (online ? void pushed.push(state) : false), storage);
    progress.setUser('u1');
    const server = parseTourState({ pieces: {} })!;
    progress.syncWith(server);
    expect(pushed).toHaveLength(0);

    online = false;
    progress.change((state) => markPiece(state, 'library.cloud', 1, 'dismissed', '2026-03-03T00:00:00Z'));
    expect(pushed).toHaveLength(0);
    online = true;
    progress.syncWith(server);
    progress.syncWith(server);
    expect(pushed).toHaveLength(1);
    expect(pushed[0]!.pieces['library.cloud']).toEqual({ version: 1, dismissed: '2026-03-03T00:00:00Z' });
  });

  it('starts each user from their own device copy, and stores nothing without a user', () => {
    const storage = memoryStorage();
    storage.held.set('u2', seen('library.search', '2026-03-01T00:00:00Z'));
    const progress = new TourProgress(undefined, storage);
    expect(progress.change((state) => markPiece(state, 'x', 1, 'finished'))).toBe(false);
    progress.setUser('u2');
    expect(Object.keys(progress.state.pieces)).toEqual(['library.search']);
    progress.setUser('u3');
    expect(Object.keys(progress.state.pieces)).toEqual([]);
  });
});
