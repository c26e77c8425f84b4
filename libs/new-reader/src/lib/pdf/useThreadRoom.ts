// When a comment strip opens, closes or moves, the cells glide to their new places for 400 ms and the
// strip's room grows from nothing two frames later; with reduced motion everything moves at once.
import * as React from 'react';
import { useMediaQuery } from '@lumenleaf/common';

export const GLIDE_MS = 400;

export function useThreadRoom(threadPage: number | undefined): { room: number; gliding: boolean } {
  const reducedMotion = useMediaQuery('(prefers-reduced-motion: reduce)');
  const [state, setState] = React.useState({ room: 1, gliding: false });
  const first = React.useRef(true);

  React.useLayoutEffect(() => {
    if (first.current) {
      first.current = false;
      return;
    }
    if (reducedMotion) {
      setState({ room: 1, gliding: false });
      return;
    }
    setState({ room: 0, gliding: true });
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => setState((now) => ({ ...now, room: 1 })));
    });
    const timer = setTimeout(() => setState({ room: 1, gliding: false }), GLIDE_MS);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
    // The motion preference is read when the strip moves, not watched.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [threadPage]);

  return state;
}
