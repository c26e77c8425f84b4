// The frame of the reader's two bars: fixed across the window, sliding in and out, and gone from the page
// while closed. `data-reader-bar` tells taps in a book's frame that they landed on a bar.
import * as React from 'react';
import { cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';

/** How long the bars take to slide in or out; the tours wait this long before pointing at them. */
export const TOOLBAR_SLIDE_MS = 250;
export const TOOLBAR_Z = 210;

export interface ToolbarContainerProps {
  position: 'top' | 'bottom';
  open: boolean;
  tourName?: string;
  className?: string;
  children: React.ReactNode;
}

export function ToolbarContainer({ position, open, tourName, className, children }: ToolbarContainerProps) {
  const [present, setPresent] = React.useState(open);
  const [shown, setShown] = React.useState(open);
  React.useEffect(() => {
    if (open) {
      setPresent(true);
      // One frame in the page closed, so that the slide has a start.
      const frame = requestAnimationFrame(() => setShown(true));
      return () => cancelAnimationFrame(frame);
    }
    setShown(false);
    const timer = setTimeout(() => setPresent(false), TOOLBAR_SLIDE_MS);
    return () => clearTimeout(timer);
  }, [open]);
  if (!present) return null;
  const top = position === 'top';
  return (
    <div
      data-reader-bar={position}
      className={cn('toolbar lumenleaf-ui lmf-fixed lmf-left-0 lmf-right-0 lmf-bg-background', top ? 'top-toolbar' : 'bottom-toolbar', className)}
      style={{
        zIndex: TOOLBAR_Z,
        ...(top
          ? { top: 0, paddingTop: 'env(safe-area-inset-top)', borderBottom: '1px solid #ccc' }
          : { bottom: 0, paddingBottom: 'env(safe-area-inset-bottom)', borderTop: '1px solid #ccc' }),
        transform: shown ? 'translateY(0)' : `translateY(${top ? '-100%' : '100%'})`,
        transition: `transform ${TOOLBAR_SLIDE_MS}ms ease`,
      }}
      {...tourTarget(tourName)}
    >
      {children}
    </div>
  );
}
