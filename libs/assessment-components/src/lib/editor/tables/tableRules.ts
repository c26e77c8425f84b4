// The table controls' rules: the limits a resize keeps, the widths a reset gives, the menu's wording.

export const MIN_COLUMN_WIDTH = 92;
export const MIN_ROW_HEIGHT = 33;
export const RESIZE_HANDLE_SIZE = 16;
export const RESIZE_GUIDE_SIZE = 3;
export const ADD_BUTTON_SIZE = 20;
/** The pointer is read this long after it stops, and at least this often while it moves. */
export const POINTER_SETTLE_MS = 50;
export const POINTER_SAMPLE_MS = 250;

export const resizedWidth = (width: number, distance: number) => Math.max(MIN_COLUMN_WIDTH, Math.round(width + distance));
export const resizedHeight = (height: number, distance: number) => Math.max(MIN_ROW_HEIGHT, Math.round(height + distance));

/** Every column the table area's width divided by their number, rounded down. */
export const resetWidths = (areaWidth: number, columns: number) => Array.from({ length: columns }, () => Math.floor(areaWidth / columns));

export const insertRowsLabel = (count: number, where: 'above' | 'below') => `Insert ${count === 1 ? 'row' : `${count} rows`} ${where}`;
export const insertColumnsLabel = (count: number, where: 'left' | 'right') => `Insert ${count === 1 ? 'column' : `${count} columns`} ${where}`;
export const rowHeaderLabel = (isHeader: boolean) => `${isHeader ? 'Remove' : 'Add'} row header`;
export const columnHeaderLabel = (isHeader: boolean) => `${isHeader ? 'Remove' : 'Add'} column header`;

/**
 * Calls `sample` 50 ms after the last call, and at least every 250 ms while calls keep coming.
 * Returns the function to call and one that drops a pending sample.
 */
export function settledSampler<T>(sample: (value: T) => void): { push: (value: T) => void; cancel: () => void } {
  let settle: ReturnType<typeof setTimeout> | undefined;
  let lastSampled = 0;
  let latest: T;
  const run = () => {
    settle = undefined;
    lastSampled = Date.now();
    sample(latest);
  };
  return {
    push: (value) => {
      latest = value;
      if (settle !== undefined) clearTimeout(settle);
      if (Date.now() - lastSampled >= POINTER_SAMPLE_MS && lastSampled !== 0) run();
      else settle = setTimeout(run, POINTER_SETTLE_MS);
      if (lastSampled === 0) lastSampled = Date.now();
    },
    cancel: () => {
      if (settle !== undefined) clearTimeout(settle);
      settle = undefined;
    },
  };
}
