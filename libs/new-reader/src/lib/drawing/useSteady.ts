// A value a view shows, kept while it stays the same, so what reads it need not render again.
import * as React from 'react';

/** `value`, or the one given before while `equal` finds them the same. */
export function useSteady<T>(value: T, equal: (a: T, b: T) => boolean): T {
  const kept = React.useRef(value);
  if (kept.current !== value && !equal(kept.current, value)) kept.current = value;
  return kept.current;
}
