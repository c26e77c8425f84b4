// Merging changed records from the server into what the store holds: a stored record is replaced in
// place or, when deleted, removed; new records go in front, in the order they came.
import type { ChangedRecord } from '@lumenleaf/api-client';

export function mergeChangedList<T extends ChangedRecord>(stored: readonly T[], changes: readonly T[] | null | undefined): T[] {
  if (!changes?.length) return stored as T[];
  const latest = new Map<string, T>();
  for (const change of changes) latest.set(change.id, change);
  const handled = new Set<string>();
  const kept: T[] = [];
  for (const record of stored) {
    const change = latest.get(record.id);
    if (!change) {
      kept.push(record);
      continue;
    }
    handled.add(record.id);
    if (!change.deleted) kept.push(change);
  }
  const added: T[] = [];
  const addedIds = new Set<string>();
  for (const change of changes) {
    if (handled.has(change.id)) continue;
    const last = latest.get(change.id)!;
    if (last.deleted || addedIds.has(change.id)) continue;
    addedIds.add(change.id);
    added.push(last);
  }
  return added.length ? [...added, ...kept] : kept;
}

/** The same merge for a map by id; new entries come ahead of the stored ones in the map's order. */
export function mergeChangedMap<T extends ChangedRecord>(
  stored: Readonly<Record<string, T>>,
  changes: readonly T[] | null | undefined,
): Record<string, T> {
  if (!changes?.length) return stored as Record<string, T>;
  const added: Record<string, T> = {};
  const kept: Record<string, T> = { ...stored };
  for (const change of changes) {
    if (change.id in stored) {
      if (change.deleted) delete kept[change.id];
      else kept[change.id] = change;
    } else if (change.deleted) {
      delete added[change.id];
    } else {
      added[change.id] = change;
    }
  }
  return { ...added, ...kept };
}
