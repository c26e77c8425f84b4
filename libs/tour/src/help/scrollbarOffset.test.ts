import { afterEach, describe, expect, it, vi } from 'vitest';
import { scrollbarWidthAt } from './scrollbarOffset';

/** An element laid out with the given widths and scrolling, its right edge at `right`. */
function laidOut(parent: HTMLElement, { offsetWidth, clientWidth, right, overflowY = 'visible', borders = 0 }: { offsetWidth: number; clientWidth: number; right: number; overflowY?: string; borders?: number }) {
  const element = document.createElement('div');
  element.style.overflowY = overflowY;
  element.style.borderLeftWidth = `${borders / 2}px`;
  element.style.borderRightWidth = `${borders / 2}px`;
  element.style.borderStyle = borders ? 'solid' : 'none';
  Object.defineProperty(element, 'offsetWidth', { value: offsetWidth });
  Object.defineProperty(element, 'clientWidth', { value: clientWidth });
  element.getBoundingClientRect = () => DOMRect.fromRect({ x: right - offsetWidth, y: 0, width: offsetWidth, height: 500 });
  parent.append(element);
  return element;
}

describe('the scroll bar beside the help tab', () => {
  afterEach(() => {
    document.body.innerHTML = '';
    vi.restoreAllMocks();
  });

  it.each([
    { name: 'a list scrolling with a 15 px bar at the right edge', list: { offsetWidth: 1024, clientWidth: 1009, right: 1024, overflowY: 'auto' }, want: 15 },
    { name: 'an overlay bar that takes no room', list: { offsetWidth: 1024, clientWidth: 1024, right: 1024, overflowY: 'auto' }, want: 0 },
    { name: 'a bar away from the window’s edge', list: { offsetWidth: 600, clientWidth: 585, right: 700, overflowY: 'scroll' }, want: 0 },
    { name: 'a box that does not scroll', list: { offsetWidth: 1024, clientWidth: 1009, right: 1024, overflowY: 'hidden' }, want: 0 },
    { name: 'borders are no bar', list: { offsetWidth: 1024, clientWidth: 1020, right: 1024, overflowY: 'auto', borders: 4 }, want: 0 },
  ])('$name: $want', ({ list, want }) => {
    const scroller = laidOut(document.body, list);
    const row = laidOut(scroller, { offsetWidth: 900, clientWidth: 900, right: 1000 });
    const tab = document.createElement('button');
    document.body.append(tab);
    document.elementsFromPoint = vi.fn(() => [tab, row, scroller, document.body, document.documentElement]);
    expect(scrollbarWidthAt(700, tab)).toBe(want);
    expect(document.elementsFromPoint).toHaveBeenCalledWith(window.innerWidth - 1, 700);
  });
});
