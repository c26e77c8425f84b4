// Turns the selection inside one page's text layer, or inside the EPUB frame's body, into the reader's
// `SelectionState`. Mouse and keyboard selections are the web view's own; touch and pen selections get the
// program's own engine later, and until then a stream always follows the web view's selection.
import * as React from 'react';
import { getRangeTextContent } from './rangeText';
import { getSelectionStream, type SelectionValue } from './selectionStream';
import type { SelectionState } from './TextSelectionProvider';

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

export function SelectionStream(props: SelectionStreamProps) {
  const { element, window: win, children, className } = props;
  const [state, setState] = React.useState<SelectionState>();
  const latest = React.useRef(props);
  latest.current = props;

  React.useEffect(() => {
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
  }, [element, win]);

  if (children === undefined) return null;
  return <div className={className}>{typeof children === 'function' ? children(state) : children}</div>;
}
