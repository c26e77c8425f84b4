// What the table cell menu offers and how its insert entries read.

export const CELL_BACKGROUNDS = [
  { label: 'Default', value: null },
  { label: 'Red', value: '#fecaca' },
  { label: 'Blue', value: '#bfdbfe' },
  { label: 'Green', value: '#bbf7d0' },
  { label: 'Yellow', value: '#fde68a' },
  { label: 'Purple', value: '#ddd6fe' },
  { label: 'Orange', value: '#fed7aa' },
  { label: 'Gray', value: '#e5e7eb' },
  { label: 'Pink', value: '#fbcfe8' },
  { label: 'Indigo', value: '#c7d2fe' },
  { label: 'Teal', value: '#99f6e4' },
  { label: 'Cyan', value: '#a5f3fc' },
] as const;

export function insertLabel(kind: 'row' | 'column', count: number, where: 'above' | 'below' | 'left' | 'right'): string {
  return count > 1 ? `Insert ${count} ${kind}s ${where}` : `Insert ${kind} ${where}`;
}

/** Every column the container's width over their number, rounded down. */
export function resetWidths(containerWidth: number, columns: number): number[] {
  return Array.from({ length: columns }, () => Math.floor(containerWidth / columns));
}

export const MIN_COLUMN_WIDTH = 92;
export const MIN_ROW_HEIGHT = 33;

/** A column's width after a drag of `dx` screen pixels at this page zoom. */
export function draggedColumnWidth(width: number, dx: number, zoom: number): number {
  return Math.max(MIN_COLUMN_WIDTH, Math.round(width + dx / (zoom || 1)));
}

/** A row's height after a drag of `dy`; a row without a height starts from its lowest rendered cell. */
export function draggedRowHeight(height: number, dy: number, zoom: number): number {
  return Math.max(MIN_ROW_HEIGHT, Math.round(height + dy / (zoom || 1)));
}
