// What the sharing lists' switches do to the list of selected ids.

/** All selected exactly when the counts agree (ids no longer among the items count too). */
export function allSelected(itemCount: number, selected: readonly string[]): boolean {
  return selected.length === itemCount;
}

export function toggleAll(itemIds: readonly string[], selected: readonly string[]): string[] {
  return allSelected(itemIds.length, selected) ? [] : [...itemIds];
}

/** Removed when present, otherwise added at the end. */
export function toggleOne(id: string, selected: readonly string[]): string[] {
  return selected.includes(id) ? selected.filter((other) => other !== id) : [...selected, id];
}
