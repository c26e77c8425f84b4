// Turns the selection inside one page's text layer, or inside the EPUB frame's body, into the reader's
// `SelectionState`. Mouse and keyboard selections are the web view's own; touch and pen selections are the
// reader's own engine's, with its two markers drawn here.
import * as React from 'react';
import { cn } from '@lumenleaf/design-system';
import { createPortal } from 'react-dom';
import { getRangeTextContent, sanitiseRange } from './rangeText';
import { getSelectionStream, type SelectionValue } from './selectionStream';
import type { SelectionState } from './TextSelectionProvider';
import { CustomSelection, HOLD_MS, type CustomSelectionState } from './touch/CustomSelection';

export const MARKER_SIZE = 24;
export const MARKER_COLOUR = '#00A9A9';
export const TOUCH_SELECTION_COLOUR = '#00A9A980';
/** Set on both markers: a press on one is part of the selection, not a press away from it. */
export const SELECTION_MARKER_ATTRIBUTE = 'data-selection-marker';

export interface SelectionStreamProps {
  element: HTMLElement;
  boundsElement: Element;
  /** True asks for the touch and pen engine. */
  custom?: boolean;
  location: string;
  window?: Window;
  markersContainer?: Element;
  selectionCanvasContainer?: Element;
  pointerEventsBounds?: Element;
  mapElementBounds?(element: Element): DOMRect;
  onSelectionStateChange?(state: SelectionState | undefined): void;
  onSelectionChange?(range: Range | undefined): void;
  onSelectedTextChange?(text: string | undefined): void;
  children?: React.ReactNode | ((state: SelectionState | undefined) => React.ReactNode);
  className?: string;
}

const noEngine = () => {};

/** The state a stream value makes, or none without a range and a text. */
export function stateOfValue(value: SelectionValue, props: Pick<SelectionStreamProps, 'boundsElement' | 'element' | 'location'>): SelectionState | undefined {
  const text = value.nativeRange ? getRangeTextContent(value.nativeRange).trim() : '';
  if (!value.nativeRange || !value.wrappedRange || value.serializedRange === undefined || text === '') return undefined;
  return {
    startHeight: 0,
    endHeight: 0,
    clearSelection: noEngine,
    nativeRange: value.nativeRange,
    wrappedRange: value.wrappedRange,
    selectedText: text,
    selecting: !value.selectionFinished,
    serializedRange: value.serializedRange,
    referenceElement: props.boundsElement ?? props.element,
    location: props.location,
  };
}

/** The next state from the engine's, or the state as it was when the engine's range does not make one. */
export function stateOfEngine(
  engine: CustomSelectionState | undefined,
  previous: SelectionState | undefined,
  props: Pick<SelectionStreamProps, 'boundsElement' | 'element' | 'location'>,
  clear: () => void,
): { state: SelectionState | undefined; range?: Range; text?: string } {
  if (!engine || engine.range.collapsed) return { state: undefined };
  const text = getRangeTextContent(engine.range).trim();
  const sanitised = sanitiseRange(engine.range, props.element);
  if (!sanitised || !text) return { state: previous, range: engine.range, text: text || undefined };
  const state: SelectionState = {
    ...previous,
    startHeight: engine.startHeight,
    endHeight: engine.endHeight,
    selecting: engine.selecting,
    nativeRange: engine.range,
    wrappedRange: sanitised.wrappedRange,
    serializedRange: sanitised.serializedRange,
    selectedText: text,
    referenceElement: props.boundsElement ?? props.element,
    location: props.location,
    clearSelection: clear,
  };
  return { state, range: engine.range, text };
}

type Press = { event: PointerEvent; at: number; up: boolean };

export function SelectionStream(props: SelectionStreamProps) {
  const { element, window: win, children, className, custom = false } = props;
  const [state, setState] = React.useState<SelectionState>();
  const latest = React.useRef(props);
  latest.current = props;
  const [startMarker, setStartMarker] = React.useState<HTMLDivElement | null>(null);
  const [endMarker, setEndMarker] = React.useState<HTMLDivElement | null>(null);
  /** The last touch or pen press on the element, which may be the one that turned the engine on. */
  const press = React.useRef<Press | undefined>(undefined);

  React.useEffect(() => {
    const down = (event: Event) => {
      const pointer = event as PointerEvent;
      if (pointer.pointerType === 'touch' || pointer.pointerType === 'pen') press.current = { event: pointer, at: performance.now(), up: false };
    };
    const up = () => {
      if (press.current) press.current.up = true;
    };
    element.addEventListener('pointerdown', down, true);
    element.addEventListener('pointerup', up, true);
    element.addEventListener('pointercancel', up, true);
    return () => {
      element.removeEventListener('pointerdown', down, true);
      element.removeEventListener('pointerup', up, true);
      element.removeEventListener('pointercancel', up, true);
    };
  }, [element]);

  // Touch and pen: the engine, once both markers are there.
  React.useEffect(() => {
    if (!custom || !startMarker || !endMarker) return;
    let last: SelectionState | undefined;
    let engine: CustomSelection | undefined = undefined;
    const clear = () => engine?.clear();
    const now = latest.current;
    engine = new CustomSelection(element, {
      startMarker,
      endMarker,
      selectionColor: TOUCH_SELECTION_COLOUR,
      markerShiftY: MARKER_SIZE,
      boundsElement: now.boundsElement,
      mapBounds: (bounded) => (latest.current.mapElementBounds ? latest.current.mapElementBounds(bounded) : bounded.getBoundingClientRect()),
      canvasContainer: now.selectionCanvasContainer,
      pointerEventsBounds: now.pointerEventsBounds,
      onSelectionChange: (engineState) => {
        const current = latest.current;
        const next = stateOfEngine(engineState, last, current, clear);
        current.onSelectionChange?.(next.range);
        current.onSelectedTextChange?.(next.text);
        const was = last;
        last = next.state;
        setState(next.state);
        if ((was === undefined) !== (next.state === undefined) || (was && next.state && was.selecting !== next.state.selecting)) current.onSelectionStateChange?.(next.state);
      },
    });
    const held = press.current;
    if (held && !held.up && performance.now() - held.at < HOLD_MS) engine.holdFrom(held.event, performance.now() - held.at);
    return () => {
      engine?.clear();
      engine?.destroy();
      engine?.remove();
    };
  }, [custom, element, win, startMarker, endMarker]);

  React.useEffect(() => {
    if (custom) return;
    let last: SelectionState | undefined;
    const subscription = getSelectionStream(element, win ?? element.ownerDocument.defaultView ?? window).subscribe((value) => {
      const now = latest.current;
      now.onSelectionChange?.(value.nativeRange);
      const text = value.nativeRange ? getRangeTextContent(value.nativeRange).trim() : undefined;
      now.onSelectedTextChange?.(text || undefined);
      const next = stateOfValue(value, now);
      const was = last;
      last = next;
      setState(next);
      // Readers hear of a selection once it settles and of its end, not of every range on the way.
      if ((was === undefined) !== (next === undefined) || (was && next && was.selecting !== next.selecting)) now.onSelectionStateChange?.(next);
    });
    return () => subscription.unsubscribe();
  }, [custom, element, win]);

  const markers =
    custom &&
    createPortal(
      <>
        <SelectionMarker ref={setStartMarker} end="start" barHeight={state?.startHeight ?? 0} />
        <SelectionMarker ref={setEndMarker} end="end" barHeight={state?.endHeight ?? 0} />
      </>,
      props.markersContainer ?? element,
    );
  if (children === undefined) return markers || null;
  return (
    <div className={cn(custom && 'lmf-relative', className)}>
      {markers}
      {typeof children === 'function' ? children(state) : children}
    </div>
  );
}

/** A disc under one end of a touch selection, with a bar up its line; the engine places and shows it. */
const SelectionMarker = React.forwardRef<HTMLDivElement, { end: 'start' | 'end'; barHeight: number }>(function SelectionMarker({ end, barHeight }, ref) {
  return (
    <div
      ref={ref}
      {...{ [SELECTION_MARKER_ATTRIBUTE]: end }}
      aria-hidden
      style={{
        position: 'absolute',
        width: MARKER_SIZE,
        height: MARKER_SIZE,
        marginLeft: -MARKER_SIZE / 2,
        borderRadius: '50%',
        background: MARKER_COLOUR,
        zIndex: 999,
        touchAction: 'none',
        pointerEvents: 'auto',
        display: 'none',
        visibility: 'hidden',
      }}
    >
      <div style={{ position: 'absolute', left: (MARKER_SIZE - 2.5) / 2, top: -barHeight, width: 2.5, height: barHeight + MARKER_SIZE / 2 - 2, background: MARKER_COLOUR }} />
    </div>
  );
});
