// The tab on a column's edge that opens or closes the own text: 24 by 56 pixels half-way down, taking
// presses over a 44-pixel strip on a touch screen. A click on it never shows or hides the reader's bars.
import * as React from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import type { ReaderTheme } from './readerThemes';

export interface EdgeTabProps {
  side: 'left' | 'right';
  label: string;
  onPress(): void;
  /** Distance from that edge, in pixels (clear of a scroll bar on the right). */
  inset?: number;
  theme: ReaderTheme;
}

export function EdgeTab({ side, label, onPress, inset = 0, theme }: EdgeTabProps) {
  const Chevron = side === 'right' ? ChevronLeft : ChevronRight;
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      className={cn(
        'lmf-absolute lmf-top-1/2 lmf-z-10 lmf-flex lmf-h-14 lmf-w-6 -lmf-translate-y-1/2 lmf-items-center [@media(pointer:coarse)]:lmf-w-11',
        side === 'right' ? 'lmf-justify-end' : 'lmf-justify-start',
      )}
      style={{ [side]: inset }}
      onClick={(event) => {
        event.stopPropagation();
        onPress();
      }}
      {...tourTarget('readerView.ownTextTab')}
    >
      <span
        className={cn('lmf-flex lmf-h-14 lmf-w-6 lmf-items-center lmf-justify-center lmf-border lmf-shadow-sm', side === 'right' ? 'lmf-rounded-l-md lmf-border-r-0' : 'lmf-rounded-r-md lmf-border-l-0')}
        style={{ background: theme.background, color: theme.text, borderColor: theme.muted }}
      >
        <Chevron className="lmf-h-4 lmf-w-4" aria-hidden />
      </span>
    </button>
  );
}
