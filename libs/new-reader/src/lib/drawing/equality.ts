// Whether two values a view shows are the same, so it need not render again.
import * as React from 'react';

/** Lists equal when they hold the same items in the same order. */
export function sameItems<T>(a: readonly T[], b: readonly T[]): boolean {
  return a.length === b.length && a.every((item, index) => item === b[index]);
}

/** Objects equal when each of their fields is the same. */
export function sameFields<T extends object>(a: T, b: T): boolean {
  const keys = Object.keys(a) as (keyof T)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.is(a[key], b[key]));
}

/** `value`, or the one given before while `equal` finds them the same. */
export function useSteady<T>(value: T, equal: (a: T, b: T) => boolean): T {
  const kept = React.useRef(value);
  if (kept.current !== value && !equal(kept.current, value)) kept.current = value;
  return kept.current;
}
