// A step's card: a popover held open on a zero-size anchor at its place, with the step's title and body,
// the detour button, the progress and the buttons to go on, back or end. Focus moves to the card when it
// opens; pointer and focus interactions outside it never close it.
import { Button, cn, Popover, PopoverAnchor, PopoverContent, Progress } from '@lumenleaf/design-system';
import { ArrowRight, X } from 'lucide-react';
import { forwardRef, useCallback, useEffect, useId, useRef, type CSSProperties } from 'react';
import type { DetourPlace } from '../planning';
import type { CardPlace } from '../placement';
import { TOUR_UI } from '../targets';

/** The title of every control that ends the tour. */
export const TOUR_END_HINT = 'End the tour. You can take it again from the ? tab on the right edge.';

export interface CardButtons {
  /** 1-based place shown on the card, and the count it is out of. */
  n: number;
  count: number;
  last: boolean;
  backToTour: boolean;
  back: boolean;
  skip: boolean;
}

/** Which buttons a card shows, from the tour's progress or, inside a detour, the detour's own place. */
export function cardButtons(progress: { index: number; count: number }, detour: DetourPlace | undefined, skip: boolean): CardButtons {
  if (detour) {
    const n = detour.index + 1;
    const detourLast = n >= detour.count;
    const moreTour = progress.index < progress.count;
    const last = detourLast && !moreTour;
    return { n, count: detour.count, last, backToTour: detourLast && moreTour, back: true, skip: skip && !last };
  }
  const n = progress.index + 1;
  const last = n >= progress.count;
  return { n, count: progress.count, last, backToTour: false, back: n > 1, skip: skip && !last };
}

export interface TourCardProps {
  title: string;
  body: string;
  detourTitle?: string;
  detourLabel?: string;
  buttons: CardButtons;
  place: CardPlace;
  /** Hidden until measured. */
  measured: boolean;
  onNext(): void;
  onBack(): void;
  onClose(): void;
  onDetour?: () => void;
}

export const TourCard = forwardRef<HTMLDivElement, TourCardProps>(function TourCard(
  { title, body, detourTitle, detourLabel, buttons, place, measured, onNext, onBack, onClose, onDetour },
  ref,
) {
  const titleId = useId();
  const bodyId = useId();
  // The card hangs from a point; its place is read afresh each frame.
  const placeRef = useRef(place);
  placeRef.current = place;
  const anchor = useRef({ getBoundingClientRect: () => DOMRect.fromRect({ x: placeRef.current.left, y: placeRef.current.top, width: 0, height: 0 }) });
  // Focus moves to the card once it shows (a hidden element takes no focus), without scrolling.
  const own = useRef<HTMLDivElement | null>(null);
  const setRefs = useCallback(
    (element: HTMLDivElement | null) => {
      own.current = element;
      if (typeof ref === 'function') ref(element);
      else if (ref) ref.current = element;
    },
    [ref],
  );
  useEffect(() => {
    if (measured) own.current?.focus({ preventScroll: true });
  }, [measured]);
  const { n, count, last, backToTour, back, skip } = buttons;
  const forward = last ? 'Done' : backToTour ? 'Back to the tour' : 'Next';
  return (
    <Popover open>
      <PopoverAnchor virtualRef={anchor} />
      <PopoverContent
        ref={setRefs}
        {...{ [TOUR_UI]: '' }}
        role="dialog"
        aria-labelledby={titleId}
        aria-describedby={bodyId}
        tabIndex={-1}
        side="bottom"
        align="start"
        sideOffset={0}
        avoidCollisions={false}
        updatePositionStrategy="always"
        className={cn('lumenleaf-ui lumenleaf-ui-reset lmf-z-[2210] lmf-w-[340px] lmf-max-w-[calc(100vw-32px)] lmf-overflow-y-auto lmf-p-0 lmf-outline-none')}
        style={{ maxHeight: place.maxHeight, visibility: measured ? 'visible' : 'hidden' } as CSSProperties}
        onOpenAutoFocus={(event) => event.preventDefault()}
        onCloseAutoFocus={(event) => event.preventDefault()}
        onInteractOutside={(event) => event.preventDefault()}
        onFocusOutside={(event) => event.preventDefault()}
        // The card's own key handling ends the tour on Escape.
        onEscapeKeyDown={(event) => event.preventDefault()}
      >
        <div className="lmf-flex lmf-flex-col lmf-gap-3 lmf-p-4">
          <div className="lmf-flex lmf-items-start lmf-gap-2">
            <div className="lmf-flex-1">
              {detourTitle && <p className="lmf-text-xs lmf-font-semibold lmf-uppercase lmf-tracking-wide lmf-text-muted-foreground">{detourTitle}</p>}
              <h2 id={titleId} className="lmf-text-base lmf-font-semibold lmf-leading-snug">
                <span className="lmf-sr-only">{`Step ${n} of ${count}:`}</span> {title}
              </h2>
            </div>
            <Button variant="ghost" size="icon" className="lmf--mr-2 lmf--mt-2 lmf-h-8 lmf-w-8" aria-label="End the tour" title={TOUR_END_HINT} onClick={onClose}>
              <X aria-hidden className="lmf-h-4 lmf-w-4" />
            </Button>
          </div>
          <p id={bodyId} className="lmf-text-sm lmf-text-muted-foreground">
            {body}
          </p>
          {detourLabel && onDetour && (
            <Button variant="secondary" size="sm" className="lmf-w-full lmf-justify-between" onClick={onDetour}>
              {detourLabel}
              <ArrowRight aria-hidden className="lmf-h-4 lmf-w-4" />
            </Button>
          )}
          {count > 1 && (
            <div className="lmf-flex lmf-items-center lmf-gap-2" aria-hidden>
              <Progress value={(n / count) * 100} className="lmf-h-1 lmf-flex-1" />
              <span className="lmf-text-xs lmf-text-muted-foreground">{`${n} of ${count}`}</span>
            </div>
          )}
          <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-justify-between lmf-gap-2">
            {count > 1 && !last ? (
              <Button variant="link" size="sm" className="lmf-px-0 lmf-text-muted-foreground" title={TOUR_END_HINT} onClick={onClose}>
                End tour
              </Button>
            ) : (
              <span />
            )}
            <div className="lmf-ml-auto lmf-flex lmf-flex-wrap lmf-gap-2">
              {back && (
                <Button variant="outline" size="sm" onClick={onBack}>
                  Back
                </Button>
              )}
              {skip ? (
                <Button variant="outline" size="sm" onClick={onNext}>
                  Skip
                </Button>
              ) : (
                <Button size="sm" onClick={onNext}>
                  {forward}
                </Button>
              )}
            </div>
          </div>
        </div>
      </PopoverContent>
    </Popover>
  );
});
