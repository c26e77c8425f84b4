// The format bar of the open text box: bold, italic, bullets, the text size and the pen colours. Its
// buttons never take focus from the text. Wide screens show it in the page over or under the box; narrow
// ones across the bottom of the window, on the on-screen keyboard.
import * as React from 'react';
import { Bold, Italic, List, Minus, Plus } from 'lucide-react';
import { useMediaQuery } from '@lumenleaf/common';
import { cn } from '@lumenleaf/design-system';
import { keyboardHeight, NARROW_MAX_WIDTH, shiftIntoWindow, WIDE_BAR_WIDTH, WINDOW_MARGIN, wideBarPlacement } from './formatBarRules';
import type { TextBoxFormats } from './TextBoxEditor';
import { clampFontSize, FONT_SIZE_STEP, MAX_FONT_SIZE, MIN_FONT_SIZE } from './textBoxRules';

export interface TextFormatBarProps {
  /** The open box in CSS pixels relative to the page. */
  box: { left: number; top: number; height: number };
  pageWidth: number;
  formats: TextBoxFormats;
  fontSize: number;
  colour: string;
  colours: readonly { value: string; label: string }[];
  onBold(): void;
  onItalic(): void;
  onList(): void;
  onFontSize(size: number): void;
  onColour(colour: string): void;
}

/** The height the on-screen keyboard covers, followed as the visual viewport changes. */
function useKeyboardHeight(active: boolean): number {
  const [height, setHeight] = React.useState(0);
  React.useEffect(() => {
    if (!active) return;
    const viewport = window.visualViewport;
    const measure = () => setHeight(keyboardHeight(window.innerHeight, viewport));
    measure();
    viewport?.addEventListener('resize', measure);
    viewport?.addEventListener('scroll', measure);
    return () => {
      viewport?.removeEventListener('resize', measure);
      viewport?.removeEventListener('scroll', measure);
    };
  }, [active]);
  return height;
}

/** Moves the wide bar back inside the window after each layout and on scroll or resize. */
function useKeptInWindow(bar: React.RefObject<HTMLElement>, active: boolean, placement: unknown) {
  const [shift, setShift] = React.useState({ dx: 0, dy: 0 });
  React.useLayoutEffect(() => {
    if (!active) return;
    const keep = () => {
      const element = bar.current;
      if (!element) return;
      setShift((current) => {
        const shown = element.getBoundingClientRect();
        const unshifted = { left: shown.left - current.dx, right: shown.right - current.dx, top: shown.top - current.dy, bottom: shown.bottom - current.dy };
        const next = shiftIntoWindow(unshifted, window.innerWidth, window.innerHeight, WINDOW_MARGIN);
        return next.dx === current.dx && next.dy === current.dy ? current : next;
      });
    };
    keep();
    window.addEventListener('resize', keep);
    window.addEventListener('scroll', keep, true);
    return () => {
      window.removeEventListener('resize', keep);
      window.removeEventListener('scroll', keep, true);
    };
  }, [bar, active, placement]);
  return shift;
}

const keepFocus = (event: React.PointerEvent | React.MouseEvent) => event.preventDefault();

export function TextFormatBar({ box, pageWidth, formats, fontSize, colour, colours, onBold, onItalic, onList, onFontSize, onColour }: TextFormatBarProps) {
  const narrow = useMediaQuery(`(max-width: ${NARROW_MAX_WIDTH}px)`);
  const keyboard = useKeyboardHeight(narrow);
  const bar = React.useRef<HTMLDivElement>(null);
  const place = wideBarPlacement(box, pageWidth);
  const shift = useKeptInWindow(bar, !narrow, `${place.left},${place.top}`);
  const button = cn(
    'lmf-inline-flex lmf-items-center lmf-justify-center lmf-rounded-md lmf-text-[#1e293b] hover:lmf-bg-slate-100 aria-pressed:lmf-bg-[#dbeafe] disabled:lmf-opacity-40',
    narrow ? 'lmf-h-11 lmf-min-w-11' : 'lmf-h-9 lmf-min-w-9',
  );
  const style: React.CSSProperties = narrow
    ? { position: 'fixed', left: 8, right: 8, bottom: `calc(env(safe-area-inset-bottom, 0px) + ${keyboard + 8}px)` }
    : { position: 'absolute', left: place.left, top: place.top, maxWidth: WIDE_BAR_WIDTH, transform: `translate(${shift.dx}px, ${shift.dy}px)` };
  const size = (next: number) => onFontSize(clampFontSize(next));
  return (
    <div
      ref={bar}
      role="toolbar"
      aria-label="Text format"
      data-text-format-bar=""
      className="lmf-z-[1000] lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-0.5 lmf-rounded-lg lmf-border lmf-border-slate-200 lmf-bg-white lmf-p-1 lmf-shadow-md"
      style={style}
      onPointerDown={(event) => {
        event.stopPropagation();
        keepFocus(event);
      }}
      onMouseDown={keepFocus}
    >
      <button type="button" className={button} aria-label="Bold" title="Bold (Ctrl+B)" aria-pressed={formats.bold} onClick={onBold}>
        <Bold className="lmf-h-4 lmf-w-4" aria-hidden />
      </button>
      <button type="button" className={button} aria-label="Italic" title="Italic (Ctrl+I)" aria-pressed={formats.italic} onClick={onItalic}>
        <Italic className="lmf-h-4 lmf-w-4" aria-hidden />
      </button>
      <button type="button" className={button} aria-label="Bulleted list" title="Bulleted list" aria-pressed={formats.list} onClick={onList}>
        <List className="lmf-h-4 lmf-w-4" aria-hidden />
      </button>
      <span role="separator" className="lmf-mx-1 lmf-h-5 lmf-w-px lmf-bg-slate-200" />
      <button type="button" className={button} aria-label="Smaller text" title="Smaller text" disabled={fontSize <= MIN_FONT_SIZE} onClick={() => size(fontSize - FONT_SIZE_STEP)}>
        <Minus className="lmf-h-4 lmf-w-4" aria-hidden />
      </button>
      <span className="lmf-min-w-6 lmf-text-center lmf-text-xs lmf-font-bold" aria-live="polite" aria-label={`Text size ${fontSize}`}>
        {fontSize}
      </span>
      <button type="button" className={button} aria-label="Larger text" title="Larger text" disabled={fontSize >= MAX_FONT_SIZE} onClick={() => size(fontSize + FONT_SIZE_STEP)}>
        <Plus className="lmf-h-4 lmf-w-4" aria-hidden />
      </button>
      <span role="separator" className="lmf-mx-1 lmf-h-5 lmf-w-px lmf-bg-slate-200" />
      {colours.map((choice) => (
        <button
          key={choice.value}
          type="button"
          className={button}
          aria-label={`${choice.label} text`}
          title={`${choice.label} text`}
          aria-pressed={choice.value.toLowerCase() === colour.toLowerCase()}
          onClick={() => onColour(choice.value)}
        >
          <span className="lmf-h-4 lmf-w-4 lmf-rounded-full lmf-border lmf-border-slate-300" style={{ background: choice.value }} aria-hidden />
        </button>
      ))}
    </div>
  );
}
