// Line focus: a clear band over one line of the column, the text above and below dimmed. The band sits
// on the line nearest a spot on screen (a quarter down the text area to start with) and keeps its line
// while the reader scrolls a little; a click on a line moves the spot there, the up and down arrows
// scroll by exactly one line (and move the spot where the text can scroll no further).
import * as React from 'react';
import { characterAt } from './characterAt';
import { bandAround, lineForBand, probeHeights, SPOT_SHARE } from './lineFocusRules';

/** A snap that found no line is tried again this much later, as text may still be arriving. */
export const RESNAP_MS = 300;

export interface Band {
  top: number;
  height: number;
}

export interface LineFocusInput {
  enabled: boolean;
  lineSpacing: number;
  /** The text area, which scrolls. */
  area: HTMLElement | null;
  /** The element holding the blocks, where characters are looked for. */
  flow: HTMLElement | null;
  /** The positioned element inside the area whose coordinates the band is given in. */
  frame: HTMLElement | null;
  article: HTMLElement | null;
  /** Read aloud holds a place: scrolling then leaves the band alone. */
  holding?: boolean;
}

export interface LineFocus {
  band?: Band;
  placeOn(range: Range): void;
  focusedRange(): Range | undefined;
  refresh(): void;
  onScrolled(): void;
  /** A click in the text; true when line focus took it. */
  onTap(event: Pick<MouseEvent, 'button' | 'clientX' | 'clientY'>): boolean;
  /** A key in the text area; true when line focus took it. */
  onKeyDown(event: Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'preventDefault'>): boolean;
  /** The spot, in pixels from the top of the text area. */
  spot?: number;
}

const middleOf = (rect: DOMRect) => rect.top + rect.height / 2;

export function useLineFocus({ enabled, lineSpacing, area, flow, frame, article, holding }: LineFocusInput): LineFocus {
  const [band, setBand] = React.useState<Band>();
  const focused = React.useRef<Range | undefined>(undefined);
  const spot = React.useRef<number | undefined>(undefined);
  const frameRequest = React.useRef<number | undefined>(undefined);

  const lineHeight = React.useCallback(() => (article ? parseFloat(getComputedStyle(article).fontSize) * lineSpacing : 0), [article, lineSpacing]);

  const place = React.useCallback(
    (range: Range) => {
      if (!frame) return;
      focused.current = range;
      const rect = range.getBoundingClientRect();
      const next = bandAround({ top: rect.top, height: rect.height }, lineHeight(), lineSpacing, frame.getBoundingClientRect().top);
      setBand((previous) => (previous && Math.abs(previous.top - next.top) < 0.5 && Math.abs(previous.height - next.height) < 0.5 ? previous : next));
    },
    [frame, lineHeight, lineSpacing],
  );

  const snap = React.useCallback((): boolean => {
    if (!enabled || !area || !flow || !frame || !article) return false;
    const areaBox = area.getBoundingClientRect();
    if (spot.current === undefined) spot.current = areaBox.height * SPOT_SHARE;
    const height = lineHeight();
    const spotY = areaBox.top + spot.current;
    const articleBox = article.getBoundingClientRect();
    const x = articleBox.left + (parseFloat(getComputedStyle(article).paddingLeft) || 0) + 2;
    const found = probeHeights(spotY, height, areaBox.top, areaBox.bottom)
      .map((y) => characterAt(x, y, flow))
      .filter((range): range is Range => !!range)
      .map((range) => ({ range, middle: middleOf(range.getBoundingClientRect()) }));
    const kept = focused.current;
    const current = kept && kept.startContainer.isConnected && flow.contains(kept.startContainer) ? { range: kept, middle: middleOf(kept.getBoundingClientRect()) } : undefined;
    const chosen = lineForBand(current, found, spotY, height, areaBox.top, areaBox.bottom);
    if (!chosen) return false;
    place(chosen.range);
    return true;
  }, [enabled, area, flow, frame, article, lineHeight, place]);

  // Switched on: snap, and once more a little later when nothing was found yet.
  React.useEffect(() => {
    if (!enabled) {
      setBand(undefined);
      focused.current = undefined;
      return;
    }
    if (snap()) return;
    const timer = setTimeout(snap, RESNAP_MS);
    return () => clearTimeout(timer);
  }, [enabled, snap]);

  React.useEffect(() => {
    if (!enabled || !article || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => snap());
    observer.observe(article);
    return () => observer.disconnect();
  }, [enabled, article, snap]);

  React.useEffect(
    () => () => {
      if (frameRequest.current !== undefined) cancelAnimationFrame(frameRequest.current);
    },
    [],
  );

  const holdingRef = React.useRef(holding);
  holdingRef.current = holding;
  const onScrolled = React.useCallback(() => {
    if (!enabled || holdingRef.current || frameRequest.current !== undefined) return;
    frameRequest.current = requestAnimationFrame(() => {
      frameRequest.current = undefined;
      snap();
    });
  }, [enabled, snap]);

  const onTap = React.useCallback(
    (event: Pick<MouseEvent, 'button' | 'clientX' | 'clientY'>) => {
      if (!enabled || event.button !== 0 || !area || !flow || !frame) return false;
      if ((window.getSelection()?.toString() ?? '') !== '') return false;
      if (band) {
        const top = frame.getBoundingClientRect().top + band.top;
        if (event.clientY >= top && event.clientY <= top + band.height) return false;
      }
      const range = characterAt(event.clientX, event.clientY, flow);
      if (!range) return false;
      spot.current = middleOf(range.getBoundingClientRect()) - area.getBoundingClientRect().top;
      place(range);
      return true;
    },
    [enabled, area, flow, frame, band, place],
  );

  const onKeyDown = React.useCallback(
    (event: Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'preventDefault'>) => {
      if (!enabled || !area || (event.key !== 'ArrowDown' && event.key !== 'ArrowUp')) return false;
      if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
      event.preventDefault();
      const step = (event.key === 'ArrowDown' ? 1 : -1) * lineHeight();
      const before = area.scrollTop;
      area.scrollTop = before + step;
      // Where the text cannot scroll a whole line further (a short page, its end), the spot moves the
      // rest of the way, so the band still moves one line.
      const rest = step - (area.scrollTop - before);
      if (Math.abs(rest) > 0.5 && spot.current !== undefined) spot.current = Math.min(Math.max(spot.current + rest, 0), area.clientHeight);
      snap();
      return true;
    },
    [enabled, area, lineHeight, snap],
  );

  return React.useMemo(
    () => ({
      band,
      placeOn: place,
      focusedRange: () => focused.current,
      refresh: () => void snap(),
      onScrolled,
      onTap,
      onKeyDown,
      spot: spot.current,
    }),
    [band, place, snap, onScrolled, onTap, onKeyDown],
  );
}
