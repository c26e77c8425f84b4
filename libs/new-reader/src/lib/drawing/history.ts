// The drawing session's undo history: each entry is one undoable step (a stroke, an erase gesture, a
// move, a group) listing every item it changed with its state before and after.
import type { Annotation } from '@lumenleaf/data';

export const HISTORY_LIMIT = 200;

export interface HistoryChange {
  id: string;
  /** Nothing: the item was not there. */
  before: Annotation | null;
  after: Annotation | null;
}
export type HistoryEntry = readonly HistoryChange[];
export interface History {
  undo: readonly HistoryEntry[];
  redo: readonly HistoryEntry[];
}

export const EMPTY_HISTORY: History = { undo: [], redo: [] };

/** A new step: the newest 200 are kept, and nothing is left to redo. An empty step is no step. */
export function pushEntry(history: History, entry: HistoryEntry): History {
  if (entry.length === 0) return history;
  return { undo: [...history.undo, entry].slice(-HISTORY_LIMIT), redo: [] };
}

/** The step to undo, moved onto the redo stack. */
export function takeUndo(history: History): { history: History; entry?: HistoryEntry } {
  const entry = history.undo.at(-1);
  if (!entry) return { history };
  return { history: { undo: history.undo.slice(0, -1), redo: [...history.redo, entry] }, entry };
}

/** The step to redo, moved back onto the undo stack. */
export function takeRedo(history: History): { history: History; entry?: HistoryEntry } {
  const entry = history.redo.at(-1);
  if (!entry) return { history };
  return { history: { undo: [...history.undo, entry], redo: history.redo.slice(0, -1) }, entry };
}

/** Every mention of an id, inside the records too, replaced by the id the item now has on the server. */
export function rekeyHistory(history: History, oldId: string, newId: string, withId: (record: Annotation, id: string) => Annotation): History {
  const rekeyRecord = (record: Annotation | null) => (record && record.id === oldId ? withId(record, newId) : record);
  const rekeyEntry = (entry: HistoryEntry): HistoryEntry =>
    entry.some((change) => change.id === oldId)
      ? entry.map((change) => (change.id === oldId ? { id: newId, before: rekeyRecord(change.before), after: rekeyRecord(change.after) } : change))
      : entry;
  return { undo: history.undo.map(rekeyEntry), redo: history.redo.map(rekeyEntry) };
}
