// The frame of the reader's side sheets (contents, bookmarks, and the notebook): an off-canvas sheet at
// the end side without a backdrop, the page behind it still scrolling, closed by a press anywhere else.
import * as React from 'react';
import { X } from 'lucide-react';
import { OffCanvas } from '@lumenleaf/component-library';
import { Button, cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { NOTES_ACCENT } from '../notes/notesAccent';
import { pressClosesSheet } from './sheetRules';

export interface SidebarContainerProps {
  title: string;
  open: boolean;
  onClose(): void;
  side?: 'start' | 'end';
  headerLeft?: React.ReactNode;
  headerRight?: React.ReactNode;
  bodyStyle?: React.CSSProperties;
  bodyRef?: React.Ref<HTMLDivElement>;
  footer?: React.ReactNode;
  /** Its tour target. */
  tourName?: string;
  children: React.ReactNode;
}

export function SidebarContainer({ title, open, onClose, side = 'end', headerLeft, headerRight, bodyStyle, bodyRef, footer, tourName, children }: SidebarContainerProps) {
  const [sheet, setSheet] = React.useState<HTMLDivElement | null>(null);
  const closeRef = React.useRef(onClose);
  closeRef.current = onClose;

  // A press elsewhere closes the sheet; listening starts once the press that opened it has ended.
  React.useEffect(() => {
    if (!open) return;
    const onPress = (event: PointerEvent) => {
      if (pressClosesSheet(event.target, sheet)) closeRef.current();
    };
    let listening = false;
    const start = () => {
      if (listening) return;
      listening = true;
      document.addEventListener('pointerdown', onPress, true);
    };
    const timer = setTimeout(start, 0);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('pointerdown', onPress, true);
    };
  }, [open, sheet]);

  return (
    <OffCanvas
      show={open}
      onHide={onClose}
      placement={side}
      backdrop={false}
      scroll
      ref={setSheet}
      className="lumenleaf-ui lumenleaf-ui-reset lmf-reader-sheet"
      aria-label={title}
      {...tourTarget(tourName)}
    >
      <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-border-b lmf-px-3 lmf-py-2" style={{ paddingTop: 'calc(env(safe-area-inset-top) + 0.5rem)' }}>
        <Button variant="ghost" size="icon" aria-label={`Close ${title}`} onClick={onClose}>
          <X className="lmf-h-5 lmf-w-5" aria-hidden />
        </Button>
        {headerLeft}
        <h2 className="lmf-m-0 lmf-flex-1 lmf-truncate lmf-text-lg lmf-font-semibold">{title}</h2>
        {headerRight}
      </div>
      <div ref={bodyRef} className={cn('lmf-min-h-0 lmf-flex-1 lmf-overflow-y-auto')} style={bodyStyle}>
        {children}
      </div>
      {footer && <div style={{ paddingBottom: 'env(safe-area-inset-bottom)' }}>{footer}</div>}
    </OffCanvas>
  );
}

/** The notebook's tinted body: 8% of the notes accent over white. The sheet lies outside the reader's root, so it sets the accent itself. */
export const TINTED_BODY = { '--notes-accent': NOTES_ACCENT, background: 'color-mix(in srgb, hsl(var(--notes-accent)) 8%, white)' } as React.CSSProperties;
