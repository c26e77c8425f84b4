// Writes to one attempt take turns: each starts when the one before it has ended, well or not, so that
// its re-read sees what the earlier write stored. Without this, two quick changes each re-read the same
// copy and the later write drops the earlier change.
const turns = new Map<string, Promise<unknown>>();

export function inTurn<T>(key: string, write: () => Promise<T>): Promise<T> {
  const before = turns.get(key) ?? Promise.resolve();
  const mine = before.then(write, write);
  const settled = mine.then(
    () => undefined,
    () => undefined,
  );
  turns.set(key, settled);
  void settled.then(() => {
    if (turns.get(key) === settled) turns.delete(key);
  });
  return mine;
}

/** Whether a write to the key is running or waiting. */
export function hasTurnsPending(key: string): boolean {
  return turns.has(key);
}
