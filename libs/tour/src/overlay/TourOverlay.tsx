// A running tour on screen: the page dimmed around a rounded cut-out over the target, pointer blockers
// so presses outside the cut-out go nowhere, the step's card placed beside the target, the card's keys
// and focus, and "Just a moment…" while a step waits for its page.
import { useMediaQuery } from '@lumenleaf/common';
import { cn } from '@lumenleaf/design-system';
import { memo, useLayoutEffect, useState, type CSSProperties } from 'react';
import { OVERLAY_RENDER_MARK } from '../marks';
import { PHONE_QUERY, FIRST_CARD_SIZE, placeCard, type Box } from '../placement';
import type { DetourPlace } from '../planning';
import type { PlannedStep } from '../records';
import { TOUR_UI } from '../targets';
import { prefersReducedMotion } from '../view';
import { cardButtons, TourCard } from './TourCard';
import { useCardKeys } from './useCardKeys';
import { useCardSize, useTargetBox, useViewport } from './useOverlayGeometry';
import { WaitingNotice } from './WaitingNotice';

export const OVERLAY_LAYER = 2200;
export const DIM = 'var(--tour-scrim, rgba(15, 23, 42, 0.55))';

export interface TourOverlayProps {
  step: PlannedStep;
  /** The steps before this one, counted as the card counts them, and the count. */
  index: number;
  count: number;
  detour?: DetourPlace;
  detourLabel?: string;
  onDetour?: () => void;
  ready: boolean;
  target?: Element;
  onNext(): void;
  onBack(): void;
  onClose(): void;
}

const blocker = (style: CSSProperties): CSSProperties => ({ position: 'fixed', pointerEvents: 'auto', ...style });

function Blockers({ box, usesPage }: { box: Box; usesPage: boolean }) {
  const bottom = box.top + box.height;
  const right = box.left + box.width;
  return (
    <>
      <div style={blocker({ top: 0, left: 0, right: 0, height: Math.max(0, box.top) })} />
      <div style={blocker({ top: bottom, left: 0, right: 0, bottom: 0 })} />
      <div style={blocker({ top: box.top, left: 0, width: Math.max(0, box.left), height: box.height })} />
      <div style={blocker({ top: box.top, left: right, right: 0, height: box.height })} />
      {!usesPage && <div style={blocker({ top: box.top, left: box.left, width: box.width, height: box.height })} />}
    </>
  );
}

export const TourOverlay = memo(function TourOverlay({ step, index, count, detour, detourLabel, onDetour, ready, target, onNext, onBack, onClose }: TourOverlayProps) {
  useLayoutEffect(() => {
    performance.mark?.(OVERLAY_RENDER_MARK);
  });
  const viewport = useViewport();
  const phone = useMediaQuery(PHONE_QUERY);
  const box = useTargetBox(ready ? target : undefined);
  const [card, setCard] = useState<HTMLDivElement | null>(null);
  const size = useCardSize(ready ? card : null, step.key);
  const usesPage = step.step.advanceOn === 'targetClick' || !!step.step.interactive;
  const buttons = cardButtons({ index, count }, detour, !!step.step.skip);
  useCardKeys({ card: ready ? card : null, usesPage, back: buttons.back, onNext, onBack, onClose });

  const reducedMotion = prefersReducedMotion();
  const place = placeCard({ target: box, card: size ?? FIRST_CARD_SIZE, viewport, side: step.step.placement, phone });
  const body = typeof step.step.body === 'string' ? step.step.body : '';

  return (
    <div {...{ [TOUR_UI]: '' }} className="lumenleaf-ui lumenleaf-ui-reset" style={{ position: 'fixed', inset: 0, zIndex: OVERLAY_LAYER, pointerEvents: 'none' }}>
      {ready && box ? (
        <>
          <div
            aria-hidden
            className={cn(!reducedMotion && 'lmf-transition-all lmf-duration-200')}
            style={{ position: 'fixed', top: box.top, left: box.left, width: box.width, height: box.height, borderRadius: 10, boxShadow: `0 0 0 200vmax ${DIM}` }}
          />
          <Blockers box={box} usesPage={usesPage} />
        </>
      ) : (
        <div aria-hidden style={blocker({ inset: 0, background: DIM })} />
      )}
      {ready ? (
        <TourCard
          ref={setCard}
          key={step.key}
          title={step.step.title}
          body={body}
          detourTitle={detour?.title}
          detourLabel={detourLabel}
          onDetour={onDetour}
          buttons={buttons}
          place={place}
          measured={size !== undefined}
          onNext={onNext}
          onBack={onBack}
          onClose={onClose}
        />
      ) : (
        <WaitingNotice key={step.key} onEnd={onClose} />
      )}
    </div>
  );
});
