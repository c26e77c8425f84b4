// The first-visit offer: a card in the bottom-right corner that asks once whether the user wants a quick
// tour. Tours never start by themselves (students are often signed in at the start of a lesson); an
// answer given on any device hides it for good, "Not now" for this browser tab.
import { Button, cn } from '@lumenleaf/design-system';
import { useId, useState } from 'react';
import { useTour } from '../hosts';
import { FIRST_VISIT_PROMPT, HIDE_TOUR_HELP } from '../targets';
import { useDocumentMatch } from './useDocumentMatch';

export interface TourChoice {
  run: string;
  title: string;
  /** Who it is for, in a line. */
  description: string;
}

export interface TourOfferProps {
  choices: readonly TourChoice[];
  /** The user has something for the tour to show. */
  when: boolean;
}

export const NOT_NOW_KEY = 'lumenleaf.tours.notNow';

function readNotNow(): boolean {
  try {
    return sessionStorage.getItem(NOT_NOW_KEY) === '1';
  } catch {
    return false;
  }
}

export function TourOffer({ choices, when }: TourOfferProps) {
  const tour = useTour();
  const [notNow, setNotNow] = useState(readNotNow);
  const runnable = choices.filter((choice) => tour.canRun(choice.run));
  // Only an offer that could show watches the page for other prompts.
  if (!when || !tour.synced || notNow || tour.running || tour.state.offer || runnable.length === 0) return null;
  return <OfferCard choices={runnable} onNotNow={() => setNotNow(true)} />;
}

function OfferCard({ choices, onNotNow }: { choices: readonly TourChoice[]; onNotNow(): void }) {
  const tour = useTour();
  const headingId = useId();
  const otherPrompt = useDocumentMatch(`[${FIRST_VISIT_PROMPT}]`, [FIRST_VISIT_PROMPT]);
  if (otherPrompt) return null;

  const later = () => {
    try {
      sessionStorage.setItem(NOT_NOW_KEY, '1');
    } catch {
      // The offer then shows again on the next page load.
    }
    onNotNow();
  };
  return (
    <div
      role="dialog"
      aria-labelledby={headingId}
      {...{ [HIDE_TOUR_HELP]: '' }}
      className={cn(
        'lumenleaf-ui lumenleaf-ui-reset lmf-fixed lmf-left-4 lmf-right-4 lmf-z-[60] lmf-flex lmf-w-auto lmf-flex-col lmf-gap-3 lmf-rounded-lg lmf-border lmf-bg-background lmf-p-4 lmf-shadow-lg sm:lmf-left-auto sm:lmf-w-[340px] sm:lmf-max-w-[calc(100vw-32px)]',
        'motion-safe:lmf-animate-in motion-safe:lmf-slide-in-from-bottom-4',
      )}
      style={{ bottom: 'max(16px, env(safe-area-inset-bottom, 0px))' }}
    >
      <h2 id={headingId} className="lmf-text-base lmf-font-semibold">
        Take a quick tour?
      </h2>
      <p className="lmf-text-sm lmf-text-muted-foreground">
        {choices.length > 1
          ? 'A minute or two, pointing things out on the screen. Pick one: the other is there later from the ? tab on the right edge of the screen.'
          : 'A minute or two, pointing things out on the screen. You can take it again later from the ? tab on the right edge of the screen.'}
      </p>
      <div className="lmf-flex lmf-flex-col lmf-gap-2">
        {choices.map((choice) => (
          <Button
            key={choice.run}
            variant="outline"
            className="lmf-h-auto lmf-w-full lmf-flex-col lmf-items-start lmf-whitespace-normal lmf-py-2 lmf-text-left"
            onClick={() => {
              tour.answerOffer('started');
              tour.start(choice.run);
            }}
          >
            <span className="lmf-font-bold">{choice.title}</span>
            <span className="lmf-text-xs lmf-font-normal lmf-text-muted-foreground">{choice.description}</span>
          </Button>
        ))}
      </div>
      <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
        <Button variant="outline" size="sm" onClick={later}>
          Not now
        </Button>
        <Button variant="link" size="sm" className="lmf-text-muted-foreground" onClick={() => tour.answerOffer('never')}>
          Don&apos;t show again
        </Button>
      </div>
    </div>
  );
}
