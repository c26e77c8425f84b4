// The help tab: a slim "?" tab on the right edge near the bottom of every page, with the page's own tour,
// all tours and, while a run is paused, Carry on and End. It steps aside (hidden, not removed, so a tour
// started from it gives focus back to it) while a running tour or a first-visit prompt is on screen.
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
} from '@lumenleaf/design-system';
import { CircleHelp } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import type { TourArea } from '../records';
import { HIDE_TOUR_HELP, TOUR_PAUSED, TOUR_UI } from '../targets';
import { EdgeTab } from './EdgeTab';
import { scrollbarWidthAt } from './scrollbarOffset';
import { useDocumentMatch } from './useDocumentMatch';

/** A page's own tour in the help tab. */
export interface PageTour {
  area: TourArea;
  /** A tour or piece id. */
  run: string;
  label: string;
  /** Room left below the tab on that page (the reader's bottom bar), px. */
  bottom?: number;
}

export interface TourHelpProps {
  page?: PageTour;
  canRun(id: string): boolean;
  onStart(id: string): void;
  onAllTours(): void;
  paused?: { canCarryOn: boolean; onCarryOn(): void; onEnd(): void };
}

export const HELP_TAB_BOTTOM = 16;
const MEASURE_DELAY_MS = 50;
const IN_THE_WAY = `[${HIDE_TOUR_HELP}], [${TOUR_UI}]:not([${TOUR_PAUSED}])`;
const MARKERS = [HIDE_TOUR_HELP, TOUR_UI, TOUR_PAUSED];

export function TourHelp({ page, canRun, onStart, onAllTours, paused }: TourHelpProps) {
  const [open, setOpen] = useState(false);
  const tab = useRef<HTMLButtonElement>(null);
  const bottom = page?.bottom ?? HELP_TAB_BOTTOM;
  const offered = page && canRun(page.run) ? page : undefined;

  // Against a scrolling list's bar: measured 50 ms after the page's elements last changed and after
  // resizes (not while a list mounts rows as it scrolls), by a timer rather than a frame, since frames
  // stop in a background tab.
  const [right, setRight] = useState(0);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const measureSoon = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = undefined;
      setRight(scrollbarWidthAt(window.innerHeight - bottom - 22, tab.current));
    }, MEASURE_DELAY_MS);
  }, [bottom]);
  useEffect(() => {
    measureSoon();
    window.addEventListener('resize', measureSoon);
    return () => {
      window.removeEventListener('resize', measureSoon);
      clearTimeout(timer.current);
      timer.current = undefined;
    };
  }, [measureSoon]);
  const inTheWay = useDocumentMatch(IN_THE_WAY, MARKERS, measureSoon);

  // Each entry closes the menu, then acts once the focus is back on the tab.
  const pending = useRef<(() => void) | undefined>(undefined);
  const choose = (act: () => void) => () => {
    pending.current = act;
  };

  return (
    <DropdownMenu open={open} onOpenChange={setOpen} modal={false}>
      <DropdownMenuTrigger asChild>
        <EdgeTab
          ref={tab}
          edge="right"
          wideTarget
          aria-label="Help and tours"
          title="Help and tours"
          style={{
            position: 'fixed',
            zIndex: 45,
            right,
            bottom: `calc(${bottom}px + env(safe-area-inset-bottom, 0px))`,
            visibility: inTheWay && !open ? 'hidden' : undefined,
          }}
        >
          <CircleHelp aria-hidden />
        </EdgeTab>
      </DropdownMenuTrigger>
      <DropdownMenuContent
        side="left"
        align="end"
        sideOffset={8}
        aria-label="Help and tours"
        className="lumenleaf-ui lumenleaf-ui-reset lmf-z-[1060] lmf-w-[224px]"
        onCloseAutoFocus={() => {
          const act = pending.current;
          pending.current = undefined;
          if (act) setTimeout(act, 0);
        }}
      >
        {paused && (
          <>
            {paused.canCarryOn && <DropdownMenuItem onSelect={choose(paused.onCarryOn)}>Carry on with the tour</DropdownMenuItem>}
            <DropdownMenuItem onSelect={choose(paused.onEnd)}>End the paused tour</DropdownMenuItem>
            <DropdownMenuSeparator />
          </>
        )}
        {offered && <DropdownMenuItem onSelect={choose(() => onStart(offered.run))}>{offered.label}</DropdownMenuItem>}
        <DropdownMenuItem onSelect={choose(onAllTours)}>All tours…</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
