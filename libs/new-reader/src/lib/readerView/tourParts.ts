// What reader view's pop-ups do about a running tour: a press on the tour's own card is no press away.
import { isInsideTourUi } from '@lumenleaf/tour';

/** An outside-interaction handler that keeps a pop-up open while the reader works the tour's card. */
export function keepOpenForTour(event: { target: EventTarget | null; preventDefault(): void }): void {
  if (isInsideTourUi(event.target)) event.preventDefault();
}
