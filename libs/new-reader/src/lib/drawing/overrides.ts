// The drawing session's view of a page: the store's records with the session's own changes laid over
// them, so a change shows at once and stays while its save is on its way.
import type { Annotation } from '@lumenleaf/data';

/** Id to the session's state of the item; nothing for an item that is gone. */
export type Overrides = ReadonlyMap<string, Annotation | null>;

export function applyOverrides(records: readonly Annotation[], overrides: Overrides, pageNumber: number, bookId: string): readonly Annotation[] {
  if (overrides.size === 0) return records;
  const seen = new Set<string>();
  const shown: Annotation[] = [];
  for (const record of records) {
    seen.add(record.id);
    if (!overrides.has(record.id)) shown.push(record);
    else {
      const override = overrides.get(record.id);
      if (override) shown.push(override);
    }
  }
  for (const [id, override] of overrides) {
    if (seen.has(id) || !override || override.book !== bookId) continue;
    if (override.location?.pageNumber === pageNumber) shown.push(override);
  }
  return shown;
}
