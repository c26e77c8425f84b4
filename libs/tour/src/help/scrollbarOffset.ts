// The width of a scroll bar along the window's right edge at a height, so the help tab sits against a
// scrolling list's bar, not over it. Overlay scroll bars take no room and measure 0.

/** `own`: the tab itself, which is not what it stands against. */
export function scrollbarWidthAt(y: number, own: Element | null): number {
  const right = window.innerWidth;
  const hit = document.elementsFromPoint(right - 1, y).find((element) => !own?.contains(element));
  for (let element = hit instanceof HTMLElement ? hit : null; element; element = element.parentElement) {
    const style = getComputedStyle(element);
    const borders = (parseFloat(style.borderLeftWidth) || 0) + (parseFloat(style.borderRightWidth) || 0);
    const bar = element.offsetWidth - element.clientWidth - borders;
    if (bar <= 0 || Math.abs(element.getBoundingClientRect().right - right) > 2) continue;
    if (style.overflowY === 'auto' || style.overflowY === 'scroll') return bar;
  }
  return 0;
}
