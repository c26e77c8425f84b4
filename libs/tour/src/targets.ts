// Tour targets: screens mark the elements a tour step points at with target names. An element is a target
// of a name when its `data-tour` attribute, a list of names separated by blanks, contains the name.

export type TourTargetAttributes = { 'data-tour': string } | Record<string, never>;

/** The attribute set to spread on an element: the non-empty names joined by blanks, or none. */
export function tourTarget(...names: Array<string | null | undefined | false>): TourTargetAttributes {
  const kept = names.filter((name): name is string => typeof name === 'string' && name.trim() !== '');
  return kept.length ? { 'data-tour': kept.join(' ') } : {};
}

/** The selector of the elements marked with a name. */
export function tourSelector(name: string): string {
  return `[data-tour~="${name.replace(/["\\]/g, '\\$&')}"]`;
}

/** Carried by every element of a running tour's own interface: a press there is no press away from a sheet or card. */
export const TOUR_UI = 'data-tour-ui';

/** While any element of the page carries this attribute, the tours' help tab steps aside. */
export const HIDE_TOUR_HELP = 'data-hide-tour-help';

/** Whether an event's target lies inside a tour's own interface. */
export function isInsideTourUi(target: EventTarget | null): boolean {
  const element = target as Element | null;
  return typeof element?.closest === 'function' && element.closest(`[${TOUR_UI}]`) !== null;
}
