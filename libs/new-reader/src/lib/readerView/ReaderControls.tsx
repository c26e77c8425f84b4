// Reader view's toolbar, floating at the top right of its column in the theme's colours (on a phone, a
// bar across the top of the text): read aloud, Translate and Grammar, the display settings, any extra
// buttons and the close button. A click in it never shows or hides the reader's bars.
import * as React from 'react';
import { X } from 'lucide-react';
import { useMediaQuery } from '@lumenleaf/common';
import { Button, cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { ReaderSettingsButton } from './ReaderSettingsButton';
import type { ReaderTheme } from './readerThemes';

/** The toolbar's distance from the column's right edge without a scroll bar to keep clear of. */
export const TOOLBAR_RIGHT_PX = 12;
/** Beside a scroll bar the toolbar keeps this much more from it. */
export const TOOLBAR_GAP_PX = 8;
/** Screens this narrow are phones, where the toolbar is a bar above the text. */
export const PHONE_QUERY = '(max-width: 639px)';

export interface ReaderControlsProps {
  theme: ReaderTheme;
  closeLabel: string;
  onClose(): void;
  /** Distance from the right edge, in pixels. */
  right?: number;
  extras?: React.ReactNode;
  /** Read aloud, Translate and Grammar, ahead of the display settings. */
  leading?: React.ReactNode;
}

export function ReaderControls({ theme, closeLabel, onClose, right = TOOLBAR_RIGHT_PX, extras, leading }: ReaderControlsProps) {
  const colours = { color: theme.text };
  const phone = useMediaQuery(PHONE_QUERY);
  return (
    <div
      role="toolbar"
      aria-label="Reader view tools"
      aria-orientation="horizontal"
      className={cn(
        'lmf-absolute lmf-z-10 lmf-flex lmf-items-center lmf-gap-1 lmf-border lmf-px-2 lmf-py-1',
        phone ? 'lmf-left-0 lmf-top-0 lmf-justify-end lmf-border-x-0 lmf-border-t-0' : 'lmf-top-3 lmf-rounded-full lmf-shadow-md',
      )}
      style={{ right: phone ? Math.max(0, right - TOOLBAR_GAP_PX) : right, background: theme.background, borderColor: theme.muted, ...colours }}
      onClick={(event) => event.stopPropagation()}
      {...tourTarget('readerView.toolbar')}
    >
      {leading}
      <ReaderSettingsButton style={colours} />
      {extras}
      <Button variant="ghost" size="icon" aria-label={closeLabel} title={closeLabel} onClick={onClose} style={colours} {...tourTarget('readerView.close')}>
        <X className="lmf-h-5 lmf-w-5" aria-hidden />
      </Button>
    </div>
  );
}
