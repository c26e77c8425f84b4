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
