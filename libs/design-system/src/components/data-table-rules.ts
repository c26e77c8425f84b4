// Rules of the data table's pager and filter reporting, kept apart from the component so they read as tables.

export const PAGE_WINDOW_SIZE = 9;
export const FILTER_DEBOUNCE_MS = 600;
export const PAGE_SIZES = [10, 20, 30, 40, 50] as const;

/** The zero-based page numbers the pager shows: up to nine around the current page. */
export function pageWindow(current: number, pages: number): number[] {
  if (pages <= 0) return [];
  const start = Math.max(0, Math.min(current - 4, pages - PAGE_WINDOW_SIZE));
  const end = Math.min(start + PAGE_WINDOW_SIZE - 1, pages - 1);
  const numbers: number[] = [];
  for (let page = start; page <= end; page++) numbers.push(page);
  return numbers;
}

/** Whether a page number stays visible below the large breakpoint, where the pager keeps only five. */
export function visibleOnSmallScreens(page: number, current: number, pages: number): boolean {
  if (Math.abs(page - current) <= 2) return true;
  if (current <= 1 && page <= 4) return true;
  if (current >= pages - 2 && page >= pages - 5) return true;
  return false;
}

export interface FilterEntry {
  id: string;
  value: unknown;
}

/**
 * The column whose filter a change touched: the first entry of the new list that differs from the old list
 * at the same place, or the first entry when the caller set a whole list.
 */
export function changedFilterColumn(
  previous: readonly FilterEntry[],
  next: readonly FilterEntry[],
  wholeListSet: boolean,
): string | undefined {
  if (wholeListSet) return next[0]?.id;
  const changed = next.find((entry, index) => {
    const old = previous[index];
    return !old || old.id !== entry.id || old.value !== entry.value;
  });
  return changed?.id;
}
