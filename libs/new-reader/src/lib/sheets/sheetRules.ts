// When a press closes the open side sheet.
import { isInsideTourUi } from '@lumenleaf/tour';

// Other floating layers a press may land in without meaning to leave the sheet: sheets, dialogs, menus,
// lists and popovers (drawn apart from the sheet, in portals of their own).
const STAYS_OPEN = '.offcanvas, [role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"], [data-radix-popper-content-wrapper]';

export function pressClosesSheet(target: EventTarget | null, sheet: Element | null): boolean {
  const element = target as Element | null;
  if (!element || typeof element.closest !== 'function') return false;
  if (sheet?.contains(element)) return false;
  return !element.closest(STAYS_OPEN) && !isInsideTourUi(element);
}
