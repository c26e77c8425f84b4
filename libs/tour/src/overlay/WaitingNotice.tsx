// "Just a moment…" while a step waits for its page: shown only after 1,200 ms, longer than the 800 ms
// at most that a step opening nothing takes to be passed over, so only a page really loading shows it.
// While it is up, Escape anywhere ends the tour.
import { Button } from '@lumenleaf/design-system';
import { useEffect, useState } from 'react';
import { TOUR_END_HINT } from './TourCard';
import { TourPill } from './TourPill';

export const WAITING_NOTICE_MS = 1_200;

export function WaitingNotice({ onEnd }: { onEnd(): void }) {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), WAITING_NOTICE_MS);
    return () => clearTimeout(timer);
  }, []);
  useEffect(() => {
    if (!shown) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      onEnd();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [shown, onEnd]);
  if (!shown) return null;
  return <TourPill text="Just a moment…" actions={<Button variant="ghost" size="sm" title={TOUR_END_HINT} onClick={onEnd}>End tour</Button>} />;
}
