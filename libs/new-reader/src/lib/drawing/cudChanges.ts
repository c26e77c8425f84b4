// The page layer's change manager: the stage's granular edits are buffered and shown at once, and told
// to the owner on `saveChanges`. While an id is buffered or its save is in flight it is protected, so a
// stale echo from the server or a poll never snaps it back; a failed save reverts it to the server's.

export interface ChangeBuffer<T> {
  added: T[];
  updated: T[];
  deleted: string[];
}

export const emptyBuffer = <T>(): ChangeBuffer<T> => ({ added: [], updated: [], deleted: [] });

export function bufferAdd<T>(buffer: ChangeBuffer<T>, record: T, idOf: (record: T) => string): ChangeBuffer<T> {
  const id = idOf(record);
  return { ...buffer, added: [record, ...buffer.added.filter((each) => idOf(each) !== id)] };
}

export function bufferUpdate<T>(buffer: ChangeBuffer<T>, record: T, idOf: (record: T) => string): ChangeBuffer<T> {
  const id = idOf(record);
  if (buffer.added.some((each) => idOf(each) === id)) return bufferAdd(buffer, record, idOf);
  return { ...buffer, updated: [record, ...buffer.updated.filter((each) => idOf(each) !== id)] };
}

export function bufferDelete<T>(buffer: ChangeBuffer<T>, id: string, idOf: (record: T) => string): ChangeBuffer<T> {
  if (buffer.added.some((each) => idOf(each) === id)) return { ...buffer, added: buffer.added.filter((each) => idOf(each) !== id) };
  return { added: buffer.added, updated: buffer.updated.filter((each) => idOf(each) !== id), deleted: [...buffer.deleted.filter((each) => each !== id), id] };
}

export function bufferedIds<T>(buffer: ChangeBuffer<T>, idOf: (record: T) => string): Set<string> {
  return new Set([...buffer.added.map(idOf), ...buffer.updated.map(idOf), ...buffer.deleted]);
}

/** The list shown when the given state changes: protected ids keep their local version (or absence). */
export function mergeGiven<T>(given: readonly T[], shown: readonly T[], protectedIds: ReadonlySet<string>, idOf: (record: T) => string): T[] {
  if (protectedIds.size === 0) return [...given];
  const shownById = new Map(shown.map((record) => [idOf(record), record]));
  const givenIds = new Set<string>();
  const merged: T[] = [];
  for (const record of given) {
    const id = idOf(record);
    givenIds.add(id);
    if (!protectedIds.has(id)) merged.push(record);
    else if (shownById.has(id)) merged.push(shownById.get(id)!);
  }
  const addedLocally = shown.filter((record) => protectedIds.has(idOf(record)) && !givenIds.has(idOf(record)));
  return [...addedLocally, ...merged];
}

/** Back to the server's version after a failed save: a failed add goes, a failed delete comes back. */
export function revertTo<T>(shown: readonly T[], id: string, server: T | undefined, idOf: (record: T) => string): T[] {
  const index = shown.findIndex((record) => idOf(record) === id);
  if (!server) return index < 0 ? [...shown] : shown.filter((_, at) => at !== index);
  if (index < 0) return [server, ...shown];
  return shown.map((record, at) => (at === index ? server : record));
}
