// The burst of confetti over the attempt list once an attempt has passed, and the learner's choice to
// have it or not, kept on this device.
import { Button } from '@lumenleaf/design-system';
import { PartyPopper } from 'lucide-react';
import { useEffect, useState } from 'react';
import Confetti from 'react-confetti';

const CHOICE_KEY = 'confetti-enabled';
const BURST_MS = 5000;
const FADE_MS = 3000;
export const CONFETTI_COLOURS = ['#ff6b6b', '#4ecdc4', '#45b7d1', '#96ceb4', '#feca57', '#ff9ff3', '#54a0ff', '#5f27cd', '#00d2d3', '#ff9f43'];

function storedChoice(): boolean {
  try {
    return window.localStorage.getItem(CHOICE_KEY) !== 'false';
  } catch {
    return true;
  }
}

/** Whether celebrations are on (they are unless turned off), and the switch. */
export function useConfettiChoice(): [boolean, (enabled: boolean) => void] {
  const [enabled, setEnabled] = useState(storedChoice);
  const choose = (next: boolean) => {
    setEnabled(next);
    try {
      window.localStorage.setItem(CHOICE_KEY, String(next));
    } catch {
      // Without storage the choice lasts for this page.
    }
  };
  return [enabled, choose];
}

export function ConfettiToggle({ enabled, onChange }: { enabled: boolean; onChange: (enabled: boolean) => void }) {
  const label = enabled ? 'Disable confetti celebrations' : 'Enable confetti celebrations';
  return (
    <Button variant="ghost" size="icon" aria-label={label} title={label} onClick={() => onChange(!enabled)} className={enabled ? '' : 'lmf-opacity-50'}>
      <PartyPopper className="lmf-h-5 lmf-w-5" aria-hidden />
    </Button>
  );
}

/** One burst launched along the bottom edge of the area, fading over its last 3 s, gone after 5 s. */
export function AttemptCelebration({ width, height }: { width: number; height: number }) {
  const [phase, setPhase] = useState<'playing' | 'fading' | 'over'>('playing');
  useEffect(() => {
    const fade = setTimeout(() => setPhase('fading'), BURST_MS - FADE_MS);
    const end = setTimeout(() => setPhase('over'), BURST_MS);
    return () => {
      clearTimeout(fade);
      clearTimeout(end);
    };
  }, []);
  if (phase === 'over') return null;
  return (
    <div
      data-testid="attempt-celebration"
      className="lmf-pointer-events-none lmf-absolute lmf-left-0 lmf-top-0 lmf-z-10 lmf-overflow-hidden"
      style={{ width, height, opacity: phase === 'fading' ? 0 : 1, transition: `opacity ${FADE_MS}ms linear` }}
      aria-hidden
    >
      <Confetti
        width={width}
        height={height}
        numberOfPieces={300}
        gravity={0.8}
        initialVelocityX={0}
        initialVelocityY={100}
        confettiSource={{ x: 0, y: height, w: width, h: 0 }}
        recycle={false}
        colors={CONFETTI_COLOURS}
      />
    </div>
  );
}
