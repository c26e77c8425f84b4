// Which lists of a load's or a delta's answer may reach the store and the offline copy. One bad record
// is dropped and the rest kept; a member that should be a list and is not, or a list without a single
// sound record, makes the whole answer unusable: it is not the collection it claims to be, and taking
// it would empty the library on screen and in the copy.
import type { Codec } from './codec';
import { LIBRARY_LIST_RECORDS, isLibraryListName } from './libraryRecords';

export interface CheckedList {
  records: unknown[];
  /** What was wrong with each dropped record, naming its place in the list. */
  dropped: string[];
}

/** The records that pass the codec, as they came, and why each other one was dropped. */
export function checkRecordList(listName: string, codec: Codec<unknown>, list: readonly unknown[]): CheckedList {
  const records: unknown[] = [];
  const dropped: string[] = [];
  list.forEach((record, index) => {
    const decoded = codec.decode(record);
    if (decoded.ok) records.push(record);
    else dropped.push(`${listName}[${index}]: ${decoded.errors.join('; ')}`);
  });
  return { records, dropped };
}

export type ListsCheck =
  | { ok: true; lists: Record<string, unknown[]>; dropped: string[] }
  | { ok: false; reason: string };

/**
 * What a missing list means. `empty`: no records (a delta names only what changed). `empty-if-stamped`,
 * for the bulk read: no records only in an answer carrying the server's time stamp, since the server
 * leaves out a collection without records; an answer with neither the list nor the stamp is no answer
 * of the bulk read. (An answer the transport rebuilt from the offline copy names every list asked for.)
 */
export type MissingLists = 'empty' | 'empty-if-stamped';

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/**
 * The asked lists of an answer's `result`, each with only its sound records; a missing list (absent or
 * null) where it may be missing is an empty list. Lists without a codec of their own are checked only
 * for being lists.
 */
export function checkLibraryLists(result: unknown, names: readonly string[], missing: MissingLists): ListsCheck {
  if (!isRecord(result)) return { ok: false, reason: 'the answer has no result' };
  const stamped = typeof result.serverMillisec === 'number' && Number.isFinite(result.serverMillisec);
  const lists: Record<string, unknown[]> = {};
  const dropped: string[] = [];
  for (const name of names) {
    const value = result[name];
    if (value === undefined || value === null) {
      if (missing === 'empty-if-stamped' && !stamped) return { ok: false, reason: `the answer has no list of ${name}` };
      lists[name] = [];
      continue;
    }
    if (!Array.isArray(value)) return { ok: false, reason: `the answer's ${name} is not a list` };
    if (!isLibraryListName(name)) {
      lists[name] = value;
      continue;
    }
    const checked = checkRecordList(name, LIBRARY_LIST_RECORDS[name], value);
    if (value.length > 0 && checked.records.length === 0) return { ok: false, reason: `the answer's ${name} holds no readable record` };
    lists[name] = checked.records;
    dropped.push(...checked.dropped);
  }
  return { ok: true, lists, dropped };
}
