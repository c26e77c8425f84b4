// Which key presses turn reader view's page: the left and right arrows, wherever the focus is in reader
// view, but never while the reader types, works a slider, a menu, a list, a dialog, a toolbar or a
// pop-up, holds a modifier, or when something has already handled the key.

export interface KeyPress {
  key: string;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  defaultPrevented: boolean;
  target: EventTarget | null;
}

const BUSY =
  'input, textarea, select, [contenteditable]:not([contenteditable="false"]), [role="slider"], [role="menu"], [role="menubar"], [role="menuitem"], [role="menuitemradio"], [role="menuitemcheckbox"], [role="listbox"], [role="option"], [role="combobox"], [role="dialog"], [role="alertdialog"], [role="toolbar"], [data-radix-popper-content-wrapper]';

export function pageTurnKey(press: KeyPress, within: Element | null): 'next' | 'prev' | undefined {
  if (press.key !== 'ArrowRight' && press.key !== 'ArrowLeft') return undefined;
  if (press.defaultPrevented || press.altKey || press.ctrlKey || press.metaKey || press.shiftKey) return undefined;
  const target = press.target as Element | null;
  const nowhere = !target || target === document.body || target === document.documentElement;
  if (!nowhere) {
    if (typeof target.closest !== 'function' || !within?.contains(target)) return undefined;
    if (target.closest(BUSY)) return undefined;
  }
  return press.key === 'ArrowRight' ? 'next' : 'prev';
}
