// The column reader view shows text in, for the book and for the reader's own text alike: a focusable
// region that scrolls, with the text centred in the reader's font, size, spacing, width and colours, the
// toolbar at the top right clear of the scroll bar, line focus, and notices. Clicks in it never show or
// hide the reader's bars.
import * as React from 'react';
import { cn } from '@lumenleaf/design-system';
import { ColumnItems } from './ColumnItems';
import { NoticeHost, NoticeProvider, useNotices } from './ColumnNotices';
import type { LaidItem } from './layOut';
import { fontFamilyOf } from './readerFonts';
import { ReaderControls, TOOLBAR_GAP_PX } from './ReaderControls';
import { themeOf, type ReaderTheme } from './readerThemes';
import { useReaderView } from './ReaderViewProvider';
import { useLineFocus } from './useLineFocus';

/** A passage brought into view stands this far down the text area. */
export const SHOWN_RANGE_SHARE = 0.2;
/** The room given to an overlay scroll bar, which takes none of its own. */
export const OVERLAY_SCROLLBAR_PX = 12;
/** Line focus dims the text off its band with the page's background at this opacity. */
export const DIM_OPACITY = 0.78;

export interface ReaderColumnHandle {
  /** The element holding the blocks. */
  flow: HTMLElement | null;
  toTop(): void;
  /** Brings a range to 20% from the top of the text area. */
  showRange(range: Range): void;
}

export interface ReaderColumnProps {
  items: readonly LaidItem[];
  /** Changes with the page: the column goes back to its top. */
  pageKey: string;
  labelOf(page: number): string;
  /** The text region's accessible name. */
  regionLabel: string;
  /** The column's own name, where it has one ("Your text"). */
  columnLabel?: string;
  above?: React.ReactNode;
  below?: React.ReactNode;
  extraButtons?: React.ReactNode;
  closeLabel: string;
  onClose(): void;
  onShowPage?(page: number): void;
  /** The left and right arrows in the text turn the page. */
  onTurn?(direction: 'next' | 'prev'): void;
  /** While writing, the editor stands in place of the text. */
  writing?: React.ReactNode;
  onDoubleClick?(): void;
  showToolbar?: boolean;
  /** Outlined as the column in use, beside another. */
  outlined?: boolean;
  /** Content on the column's edges, given the room the scroll bar takes on the right. */
  edge?(scrollbarRoom: number): React.ReactNode;
  /** Which column this is, for telling the column in use. */
  name?: string;
  /** Takes the focus when it first shows, so that the keys work in it at once. */
  autoFocus?: boolean;
  className?: string;
  testId?: string;
}

export function withAlpha(hex: string, alpha: number): string {
  const value = hex.replace('#', '');
  const [r, g, b] = [0, 2, 4].map((at) => parseInt(value.slice(at, at + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

/** The room a classic scroll bar takes down the right of a box; an overlay one (taking none) counts as 12 pixels. */
function useScrollbarRoom(area: HTMLElement | null, content: HTMLElement | null): number {
  const [room, setRoom] = React.useState(OVERLAY_SCROLLBAR_PX);
  React.useEffect(() => {
    if (!area) return;
    const measure = () => {
      const style = getComputedStyle(area);
      const borders = (parseFloat(style.borderLeftWidth) || 0) + (parseFloat(style.borderRightWidth) || 0);
      setRoom(Math.max(0, area.offsetWidth - area.clientWidth - borders) || OVERLAY_SCROLLBAR_PX);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(area);
    if (content) observer.observe(content);
    return () => observer.disconnect();
  }, [area, content]);
  return room;
}

function columnStyle(theme: ReaderTheme): React.CSSProperties {
  return { background: theme.background, color: theme.text, ['--lmf-reader-sentence' as string]: theme.sentence };
}

export const ReaderColumn = React.forwardRef<ReaderColumnHandle, ReaderColumnProps>(function ReaderColumn(props, ref) {
  const { items, pageKey, labelOf, regionLabel, columnLabel, above, below, extraButtons, closeLabel, onClose, onShowPage, onTurn, writing, onDoubleClick } = props;
  const { showToolbar = true, outlined = false, edge, name, autoFocus, className, testId } = props;
  const { settings } = useReaderView();
  const theme = themeOf(settings.theme);
  const [area, setArea] = React.useState<HTMLDivElement | null>(null);
  const [frame, setFrame] = React.useState<HTMLDivElement | null>(null);
  const [article, setArticle] = React.useState<HTMLElement | null>(null);
  const [flow, setFlow] = React.useState<HTMLDivElement | null>(null);
  const notices = useNotices();
  const lineFocus = useLineFocus({ enabled: settings.lineFocus && !writing, lineSpacing: settings.lineSpacing, area, flow, frame, article });
  const room = useScrollbarRoom(area, article);

  // The column's own scrolls are told from the reader's by the position they set.
  const ownScroll = React.useRef<number | undefined>(undefined);
  const scrollTo = React.useCallback(
    (top: number) => {
      if (!area) return;
      area.scrollTop = Math.max(0, top);
      ownScroll.current = area.scrollTop;
    },
    [area],
  );
  const toTop = React.useCallback(() => scrollTo(0), [scrollTo]);
  const showRange = React.useCallback(
    (range: Range) => {
      if (!area) return;
      const rect = range.getBoundingClientRect();
      const box = area.getBoundingClientRect();
      scrollTo(area.scrollTop + rect.top - box.top - area.clientHeight * SHOWN_RANGE_SHARE);
    },
    [area, scrollTo],
  );
  React.useImperativeHandle(ref, () => ({ flow, toTop, showRange }), [flow, toTop, showRange]);

  React.useLayoutEffect(() => toTop(), [pageKey, toTop]);
  const focusTaken = React.useRef(false);
  React.useEffect(() => {
    if (!autoFocus || !area || focusTaken.current) return;
    focusTaken.current = true;
    area.focus({ preventScroll: true });
  }, [autoFocus, area]);

  /** Whether the last scroll was the reader's (whatever caused it) rather than one the column made. */
  const readersScroll = React.useRef(false);
  const onScroll = () => {
    readersScroll.current = !(ownScroll.current !== undefined && area !== null && Math.abs(area.scrollTop - ownScroll.current) < 1);
    ownScroll.current = undefined;
    lineFocus.onScrolled();
  };

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.defaultPrevented || writing) return;
    if (lineFocus.onKeyDown(event)) return;
    if ((event.key === 'ArrowRight' || event.key === 'ArrowLeft') && onTurn && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
      event.preventDefault();
      onTurn(event.key === 'ArrowRight' ? 'next' : 'prev');
    }
  };

  const { band } = lineFocus;
  const dim = withAlpha(theme.background, DIM_OPACITY);
  return (
    <section
      aria-label={columnLabel}
      className={cn('lmf-relative lmf-flex lmf-h-full lmf-min-w-0 lmf-flex-col', className)}
      style={columnStyle(theme)}
      onClick={(event) => event.stopPropagation()}
      data-reader-column={name}
      data-testid={testId}
    >
      <NoticeProvider notices={notices}>
        <div
          ref={setArea}
          role="region"
          aria-label={regionLabel}
          tabIndex={0}
          className="lmf-h-full lmf-overflow-y-auto lmf-outline-none focus-visible:lmf-ring-2 focus-visible:lmf-ring-inset focus-visible:lmf-ring-primary"
          onScroll={onScroll}
          onKeyDown={onKeyDown}
          onClick={(event) => {
            if (!writing) lineFocus.onTap(event);
          }}
          onDoubleClick={() => {
            if (!onDoubleClick || writing) return;
            window.getSelection()?.removeAllRanges();
            onDoubleClick();
          }}
          data-testid={testId && `${testId}-text`}
        >
          <div ref={setFrame} className="lmf-relative lmf-min-h-full">
            <article
              ref={setArticle}
              className="lmf-mx-auto lmf-px-6 lmf-pb-24 lmf-pt-16"
              style={{ maxWidth: `${settings.columnWidth}ch`, fontFamily: fontFamilyOf(settings.font), fontSize: `${settings.textSize}rem`, lineHeight: settings.lineSpacing }}
            >
              {above}
              {writing ?? (
                <div ref={setFlow} data-reader-flow="">
                  <ColumnItems items={items} labelOf={labelOf} onShowPage={onShowPage} mutedColour={theme.muted} />
                </div>
              )}
              {below}
            </article>
            {band && (
              <>
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0 lmf-top-0" style={{ height: Math.max(0, band.top), background: dim }} />
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0" style={{ top: band.top, height: band.height }} data-testid="line-focus-band" />
                <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-x-0 lmf-bottom-0" style={{ top: band.top + band.height, background: dim }} />
              </>
            )}
          </div>
        </div>
        {showToolbar && <ReaderControls theme={theme} closeLabel={closeLabel} onClose={onClose} right={room + TOOLBAR_GAP_PX} extras={extraButtons} />}
        <NoticeHost notices={notices} theme={theme} />
        {edge?.(room)}
        {outlined && <div aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-inset-0" style={{ boxShadow: 'inset 0 0 0 2px rgba(37, 99, 235, 0.7)' }} data-testid="column-in-use" />}
      </NoticeProvider>
    </section>
  );
});
