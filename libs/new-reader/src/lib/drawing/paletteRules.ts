// Where the docked palette stands and which keys of the document drive drawing.

export const PALETTE_WIDTH = 100;
export const DOCK_GAP = 16;
export const DOCK_TOP_PINNED = 72;
export const DOCK_TOP = 16;

/**
 * Just right of the pages in view when there is room (`right`: their largest right edge in the reading
 * area), else 16 px inside the area's right edge. No page in view keeps the last place.
 */
export function dockLeft(right: number | undefined, areaWidth: number, last: number | undefined): number {
  if (right === undefined) return last ?? areaWidth - PALETTE_WIDTH - DOCK_GAP;
  if (right + DOCK_GAP + PALETTE_WIDTH <= areaWidth - 8) return right + DOCK_GAP;
  return areaWidth - PALETTE_WIDTH - DOCK_GAP;
}

export type DrawingKey = 'undo' | 'redo' | 'Pen' | 'Eraser' | 'Text' | 'Area' | 'Lasso' | 'delete' | 'done';

interface KeyLike {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

const TOOL_KEYS: Record<string, DrawingKey> = { p: 'Pen', e: 'Eraser', t: 'Text', a: 'Area', l: 'Lasso' };

/** What a key pressed anywhere in the document does while drawing (typing is left alone by the caller). */
export function drawingKey(event: KeyLike): DrawingKey | undefined {
  const command = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  if (command && key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (command && key === 'y') return 'redo';
  if (command || event.altKey) return undefined;
  if (key in TOOL_KEYS) return TOOL_KEYS[key];
  if (event.key === 'Delete' || event.key === 'Backspace') return 'delete';
  if (event.key === 'Escape') return 'done';
  return undefined;
}

/** Whether a key goes to what the user types into rather than to drawing. */
export function isTyping(target: EventTarget | null): boolean {
  const element = target as HTMLElement | null;
  if (!element || typeof element.closest !== 'function') return false;
  if (element.isContentEditable) return true;
  return element.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"], [role="dialog"]') !== null;
}

/** The button a roving toolbar's arrow, Home or End key moves to. */
export function rovingIndex(key: string, index: number, count: number): number | undefined {
  if (count === 0) return undefined;
  switch (key) {
    case 'ArrowRight':
    case 'ArrowDown':
      return (index + 1) % count;
    case 'ArrowLeft':
    case 'ArrowUp':
      return (index - 1 + count) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return undefined;
  }
}

export type SaveStatus = 'Not saved' | 'Saving…' | 'Saved';
export function saveStatus(unsaved: number, notSaved: number): SaveStatus {
  if (notSaved > 0) return 'Not saved';
  return unsaved > 0 ? 'Saving…' : 'Saved';
}
