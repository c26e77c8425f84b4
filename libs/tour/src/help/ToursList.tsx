// The tours list: every tour and every listed piece the user can take here, the pieces grouped by area
// with a tick on those already seen. A finished piece may be started again.
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { Check } from 'lucide-react';
import { useTour } from '../hosts';
import type { TourArea } from '../records';
import { allTourPieces, allTours } from '../registry';

export const AREA_TITLES: ReadonlyArray<readonly [TourArea, string]> = [
  ['library', 'My clouds'],
  ['reader', 'The reader'],
  ['readerView', 'Immersive Reader'],
];

export interface ToursListProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  onStart(id: string): void;
}

function StartButton({ title, onStart }: { title: string; onStart(): void }) {
  return (
    <Button variant="ghost" size="sm" className="lmf-shrink-0 lmf-text-primary" aria-label={`Start: ${title}`} onClick={onStart}>
      Start
    </Button>
  );
}

export function ToursList({ open, onOpenChange, onStart }: ToursListProps) {
  const { canRun, hasSeen } = useTour();
  const tours = open ? allTours().filter((tour) => canRun(tour.id)) : [];
  const pieces = open ? allTourPieces().filter((piece) => !piece.unlisted && canRun(piece.id)) : [];
  const areas = AREA_TITLES.filter(([area]) => pieces.some((piece) => piece.area === area));
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="lumenleaf-ui lumenleaf-ui-reset lmf-max-h-[85vh] lmf-max-w-[448px] lmf-overflow-y-auto">
        <DialogHeader>
          <DialogTitle>Tours</DialogTitle>
          <DialogDescription>Quick, step-by-step guides to help you find your way around the app.</DialogDescription>
        </DialogHeader>
        {tours.length === 0 && pieces.length === 0 ? (
          <p className="lmf-text-sm">There&apos;s nothing to show here yet. Open your clouds or a book, then look again.</p>
        ) : (
          <div className="lmf-flex lmf-flex-col lmf-gap-4">
            {tours.length > 0 && (
              <ul className="lmf-flex lmf-flex-col lmf-gap-2">
                {tours.map((tour) => (
                  <li key={tour.id} className="lmf-flex lmf-items-start lmf-justify-between lmf-gap-2">
                    <div>
                      <p className="lmf-font-medium">{tour.title}</p>
                      <p className="lmf-text-sm lmf-text-muted-foreground">{tour.description}</p>
                    </div>
                    <StartButton title={tour.title} onStart={() => onStart(tour.id)} />
                  </li>
                ))}
              </ul>
            )}
            {areas.map(([area, title]) => (
              <section key={area} aria-label={title}>
                <h3 className="lmf-pb-1 lmf-text-sm lmf-font-semibold">{title}</h3>
                <ul className="lmf-flex lmf-flex-col lmf-gap-1">
                  {pieces
                    .filter((piece) => piece.area === area)
                    .map((piece) => (
                      <li key={piece.id} className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
                        <span className="lmf-flex lmf-items-center lmf-gap-2">
                          {piece.title}
                          {hasSeen(piece.id) && <Check role="img" aria-label="Seen" className="lmf-h-4 lmf-w-4 lmf-text-primary" />}
                        </span>
                        <StartButton title={piece.title} onStart={() => onStart(piece.id)} />
                      </li>
                    ))}
                </ul>
              </section>
            ))}
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
