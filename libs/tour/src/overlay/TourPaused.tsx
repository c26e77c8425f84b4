// The pill shown instead of the overlay while a run is paused because its step's area is off screen.
import { Button } from '@lumenleaf/design-system';
import { TOUR_PAUSED, TOUR_UI } from '../targets';
import { TOUR_END_HINT } from './TourCard';
import { TourPill } from './TourPill';

export interface TourPausedProps {
  canCarryOn: boolean;
  /** "your clouds" or "the book". */
  where: string;
  onCarryOn(): void;
  onEnd(): void;
}

export function TourPaused({ canCarryOn, where, onCarryOn, onEnd }: TourPausedProps) {
  return (
    <TourPill
      marks={{ [TOUR_UI]: '', [TOUR_PAUSED]: '' }}
      text={canCarryOn ? 'The tour is paused.' : `The tour is paused. Go back to ${where} to carry on.`}
      actions={
        <>
          {canCarryOn && (
            <Button size="sm" onClick={onCarryOn}>
              Carry on with the tour
            </Button>
          )}
          <Button variant="ghost" size="sm" title={TOUR_END_HINT} onClick={onEnd}>
            End tour
          </Button>
        </>
      }
    />
  );
}
