// Taps on the pages outside a book's frame show or hide the bars: a click in the document area that is
// not on a control, does not select or deselect, and was not claimed by a press just before.
import * as React from 'react';
import { annotationsSelectors } from '@lumenleaf/state';
import { applicationActions, useReaderDispatch, useReaderStore } from '../store/hooks';
import { shouldSkipToolbarToggle } from './toggleGuard';

const CONTROLS =
  'button, a[href], input, textarea, select, label, [contenteditable=""], [contenteditable="true"], [role="button"], [role="link"], [role="checkbox"], [role="switch"], [role="tab"], [role="menuitem"], [role="menuitemradio"], [role="option"], [role="slider"]';

export function isOnControl(target: EventTarget | null): boolean {
  const element = target as Element | null;
  return typeof element?.closest === 'function' && element.closest(CONTROLS) !== null;
}

export interface ToggleClick {
  guarded: boolean;
  onControl: boolean;
  insideDocumentArea: boolean;
  selection: string;
  previousSelection: string;
}

/** Whether a click shows or hides the bars. */
export function clickToggles({ guarded, onControl, insideDocumentArea, selection, previousSelection }: ToggleClick): boolean {
  return !guarded && !onControl && selection === previousSelection && insideDocumentArea;
}

export function usePDFToggleToolbarsListener(area: HTMLElement | null): void {
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  React.useEffect(() => {
    let previous = '';
    const onClick = (event: MouseEvent) => {
      const selected = annotationsSelectors.getSelectedAnnotation(store.getState())?.id;
      const selection = selected || window.getSelection()?.toString() || '';
      const guarded = shouldSkipToolbarToggle();
      const target = event.target as Node | null;
      const toggles = clickToggles({
        guarded,
        onControl: isOnControl(event.target),
        insideDocumentArea: !!area && !!target && area.contains(target),
        selection,
        previousSelection: previous,
      });
      previous = selection;
      if (toggles) dispatch(applicationActions.toggleToolbars());
    };
    document.addEventListener('click', onClick);
    return () => document.removeEventListener('click', onClick);
  }, [area, dispatch, store]);
}
