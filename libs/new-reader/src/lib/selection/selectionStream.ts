// The web view's own selection (mouse and keyboard) inside one element as a stream of finished ranges.
// Presses and "selectionchange" bursts are thinned out, each finished selection inside the element is cut
// to it and written down, and only changes pass: a selection reaches its readers once the button is up,
// never while it is being dragged.
import { debounceTime, fromEvent, map, merge, Observable, Subject, throttleTime } from 'rxjs';
import { lmfLogger } from '@lumenleaf/common';
import { deserializeRange, intersectRange, serializeRange } from './rangeText';

export interface SelectionValue {
  nativeRange?: Range;
  selectionFinished: boolean;
  wrappedRange?: Range;
  serializedRange?: string;
  event?: Event;
  containedWithinElement: boolean;
}

export const SELECTION_THROTTLE_MS = 100;
export const SELECTION_DEBOUNCE_MS = 50;

/** Fired by `clearSelection`, shared by every stream on the page. */
const cleared = new Subject<undefined>();

/** Removes every range of the window's selection and tells every stream there is none. */
export function clearSelection(win: Window = window): void {
  try {
    win.getSelection()?.removeAllRanges();
  } catch {
    // A book frame that has gone has no selection to clear.
  }
  cleared.next(undefined);
}

function firstRange(win: Window): Range | undefined {
  try {
    const selection = win.getSelection();
    return selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : undefined;
  } catch {
    lmfLogger.warn('Could not get selection');
    return undefined;
  }
}

export function getSelectionStream(element: HTMLElement = document.body, win: Window = element.ownerDocument.defaultView ?? window): Observable<SelectionValue> {
  return new Observable<SelectionValue>((subscriber) => {
    let pointerDown = false;
    let previous: SelectionValue | undefined;
    let primed = false;
    const events = merge(
      fromEvent<PointerEvent>(element, 'pointerdown'),
      fromEvent<PointerEvent>(element, 'pointerup'),
      fromEvent(element.ownerDocument, 'selectionchange').pipe(throttleTime(SELECTION_THROTTLE_MS, undefined, { leading: true, trailing: false })),
      cleared,
    );
    const subscription = events
      .pipe(
        map((event): SelectionValue => {
          if (event?.type === 'pointerup') pointerDown = false;
          else if (event?.type === 'pointerdown') pointerDown = true;
          const range = event ? firstRange(win) : undefined;
          const selectionFinished = !pointerDown;
          const containedWithinElement = !!range && element.contains(range.startContainer);
          if (range && selectionFinished && containedWithinElement) {
            const cut = intersectRange(range, element);
            const serializedRange = cut && serializeRange(cut, true, element);
            const wrappedRange = serializedRange !== undefined ? deserializeRange(serializedRange, element) : undefined;
            if (serializedRange !== undefined && wrappedRange) {
              return { nativeRange: wrappedRange, wrappedRange, serializedRange, selectionFinished, event, containedWithinElement };
            }
          }
          return { selectionFinished, event, containedWithinElement };
        }),
        debounceTime(SELECTION_DEBOUNCE_MS),
      )
      .subscribe((value) => {
        const changed = !previous || previous.nativeRange !== value.nativeRange || previous.selectionFinished !== value.selectionFinished;
        const first = !primed;
        primed = true;
        previous = value;
        if (!first && changed) subscriber.next(value);
      });
    return () => subscription.unsubscribe();
  });
}
