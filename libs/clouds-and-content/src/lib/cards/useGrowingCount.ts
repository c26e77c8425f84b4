// How many of a card's tiles are drawn: a first share at once, then a share more in each animation
// frame until all are. A card comes into the list a few cards ahead of the view, and drawing its tiles
// over a few frames keeps each scroll frame short.
import { useEffect, useState } from 'react';

export const TILES_PER_FRAME = 4;

export function useGrowingCount(total: number, all: boolean): number {
  const [count, setCount] = useState(() => (all ? total : Math.min(total, TILES_PER_FRAME)));
  const shown = all ? total : Math.min(count, total);
  useEffect(() => {
    if (shown >= total) {
      // Everything drawn at once (items being arranged) stays drawn when arranging ends.
      if (count < total) setCount(total);
      return;
    }
    const frame = requestAnimationFrame(() => setCount((now) => Math.min(total, Math.max(now, shown) + TILES_PER_FRAME)));
    return () => cancelAnimationFrame(frame);
  }, [shown, total, count]);
  return shown;
}
