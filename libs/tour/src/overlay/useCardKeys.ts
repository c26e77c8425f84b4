// The card's keys while a step shows: Tab kept inside the card, the arrows for Next and Back, Escape to
// end, and focus that wanders onto the page brought back to the card, unless the step uses the page.
import { useEffect, useRef } from 'react';
import { TOUR_UI } from '../targets';

const FOCUSABLE = 'button:not([disabled]), a[href], [tabindex]:not([tabindex^="-"])';

function isTyping(element: Element | null): boolean {
  return element instanceof HTMLElement && (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement || element.isContentEditable);
}

function isFormField(element: Element | null): boolean {
  return isTyping(element) || element instanceof HTMLSelectElement;
}

export interface CardKeys {
  /** None while no card shows. */
  card: HTMLElement | null;
  /** The step leaves the page under its cut-out usable. */
  usesPage: boolean;
  /** Back is offered. */
  back: boolean;
  onNext(): void;
  onBack(): void;
  onClose(): void;
}

export function useCardKeys(keys: CardKeys): void {
  const latest = useRef(keys);
  latest.current = keys;
  const { card, usesPage } = keys;
  useEffect(() => {
    if (!card) return;
    const onKeyDown = (event: KeyboardEvent) => {
      const { back, onNext, onBack, onClose } = latest.current;
      const focused = document.activeElement;
      const inCard = focused !== null && card.contains(focused);
      if (event.key === 'Tab') {
        if (usesPage) return;
        const focusables = [...card.querySelectorAll<HTMLElement>(FOCUSABLE)];
        const first = focusables[0];
        const last = focusables[focusables.length - 1];
        if (!first || !last) return;
        const wrapTo = !inCard
          ? event.shiftKey ? last : first
          : event.shiftKey && (focused === first || focused === card) ? last
          : !event.shiftKey && focused === last ? first
          : undefined;
        if (wrapTo) {
          event.preventDefault();
          wrapTo.focus();
        }
        return;
      }
      if (inCard) {
        if (event.key === 'Escape') {
          event.preventDefault();
          onClose();
        } else if (!isTyping(focused) && event.key === 'ArrowRight') {
          event.preventDefault();
          onNext();
        } else if (!isTyping(focused) && event.key === 'ArrowLeft' && back) {
          event.preventDefault();
          onBack();
        }
        return;
      }
      if (isFormField(focused)) return;
      if (usesPage && focused !== null && focused !== document.body) return;
      if (event.key === 'Escape') onClose();
      else if (event.key === 'ArrowRight') onNext();
      else if (event.key === 'ArrowLeft' && back) onBack();
      else return;
      event.preventDefault();
    };
    const onFocusIn = (event: FocusEvent) => {
      if (usesPage) return;
      const target = event.target;
      if (target instanceof Element && (card.contains(target) || target.closest(`[${TOUR_UI}]`))) return;
      card.focus({ preventScroll: true });
    };
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      document.removeEventListener('focusin', onFocusIn);
    };
  }, [card, usesPage]);
}
