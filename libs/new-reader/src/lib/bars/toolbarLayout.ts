// Where the bars stand: pinned beside the pages on a large screen, and the room they take from the pages.
import * as React from 'react';
import { useMediaQuery } from '@lumenleaf/common';

export const PINNED_TOOLBARS_QUERY = '(min-width: 1028px)';
/** From this width the top bar's tools stand in the bar and the zoom controls in the bottom bar. */
export const WIDE_TOOLBARS_QUERY = '(min-width: 768px)';

export function usePinnedToolbars(): boolean {
  return useMediaQuery(PINNED_TOOLBARS_QUERY);
}

export interface ToolbarInsets {
  top: number;
  bottom: number;
}

const none: ToolbarInsets = { top: 0, bottom: 0 };

/**
 * The heights of the bars inside the reader's column, followed as they change size and as they come
 * and go; changes under half a pixel are ignored. Zero while not in use.
 */
function measureBars(column: HTMLElement): ToolbarInsets {
  const height = (name: string) => column.querySelector<HTMLElement>(`:scope > .${name}`)?.getBoundingClientRect().height ?? 0;
  return { top: height('top-toolbar'), bottom: height('bottom-toolbar') };
}

const near = (a: ToolbarInsets, b: ToolbarInsets) => Math.abs(a.top - b.top) < 0.5 && Math.abs(a.bottom - b.bottom) < 0.5;

export function useToolbarInsets(column: HTMLElement | null, inUse: boolean): ToolbarInsets {
  const [insets, setInsets] = React.useState<ToolbarInsets>(none);
  // Measured before each paint too, so that a book never lays its pages out in room the bars then take.
  // An unchanged measure keeps the same state, so this settles at once.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  React.useLayoutEffect(() => {
    if (!column || !inUse) return;
    const next = measureBars(column);
    setInsets((previous) => (near(previous, next) ? previous : next));
  });
  React.useEffect(() => {
    if (!column || !inUse) {
      setInsets(none);
      return;
    }
    const measure = () => {
      const next = measureBars(column);
      setInsets((previous) => (near(previous, next) ? previous : next));
    };
    const sizes = new ResizeObserver(measure);
    const observeBars = () => {
      sizes.disconnect();
      for (const bar of column.querySelectorAll(':scope > .toolbar')) sizes.observe(bar);
      measure();
    };
    const children = new MutationObserver(observeBars);
    children.observe(column, { childList: true });
    observeBars();
    return () => {
      children.disconnect();
      sizes.disconnect();
    };
  }, [column, inUse]);
  return insets;
}
